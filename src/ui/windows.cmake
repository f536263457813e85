# Popup windows and tooltips (display layer).
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BaseWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PopupLook.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PopupWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ToolTip.cpp)

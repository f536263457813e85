# The application shell (display layer).
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StageClipMask.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobilePanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileCycle.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileAside.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuestionWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlateButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileModal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileTips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileBanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileAndroid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZoomedTablePages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PageButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StageCapture.cpp)
# The check of a settled game against the casino's balance after it is plain C++ (base layer).
target_sources(roulette_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SettlementCheck.cpp)

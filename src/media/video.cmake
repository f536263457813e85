# The live video: its settings and state machine are plain logic; the panel and its picture
# are display.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VideoSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoController.cpp)
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VideoDetails.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VideoPicture.cpp)

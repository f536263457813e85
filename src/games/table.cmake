target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BetSpot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetSpots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileChips.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChipGraphic.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameArt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlinkMarker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalledBetsBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RacetrackArt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetTableArt.cpp)

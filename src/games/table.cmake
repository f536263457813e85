target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BetSpot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetSpots.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileChips.cpp)

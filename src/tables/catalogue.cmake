target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BetType.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetSpotCatalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetSpotHighlights.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetSpotData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalledBets.cpp)

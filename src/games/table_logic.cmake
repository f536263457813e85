target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SpotStake.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BettingRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BetBatch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NeighbourCountText.cpp)

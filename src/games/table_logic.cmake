target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SpotStake.cpp)

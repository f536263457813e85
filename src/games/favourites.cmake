# Favourite bets on the betting table: placing saved stakes as taps.
target_sources(roulette_display PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StakePlacement.cpp)

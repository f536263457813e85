# The favourite bets' window and its place in the shell (display layer).
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FavouriteQuestion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileFavourites.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RouletteMobileFavourites.cpp)

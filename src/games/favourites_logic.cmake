# Favourite bets: the store in the local storage, the fill of a stake with chips and the
# texts (no Qt).
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FavouriteBets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChipFill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FavouriteTexts.cpp)

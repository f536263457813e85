# Favourite bets: the store in the local storage, the split of a stake into chips and the
# texts (no Qt).
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FavouriteBets.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ChipSplit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FavouriteTexts.cpp)

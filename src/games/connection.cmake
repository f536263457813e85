# The connection indicator of the task bar.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionIndicator.cpp)
# The notices over the game screen: the banner while the game channel is down.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NoticeBanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionBanner.cpp)

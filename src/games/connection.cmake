# The connection indicator of the task bar.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionIndicator.cpp)

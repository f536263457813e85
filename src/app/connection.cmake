# The shell's part of the connection indicator (display layer).
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionWatch.cpp)

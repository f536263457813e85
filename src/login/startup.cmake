# The start screen (display layer).
target_sources(roulette_display PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MobileStartup.cpp)

# The video manager until its own work lands: a named, empty clip with the operations the shell calls.
target_sources(roulette_display PRIVATE ${CMAKE_CURRENT_LIST_DIR}/VideoManager.cpp)

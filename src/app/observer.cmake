# What the player sees, as JSON lines (--observe); plain C++, so it lives in the base layer.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/JsonLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameStateName.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Observer.cpp)

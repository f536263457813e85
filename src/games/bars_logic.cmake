# Rules of the status panel, countdown, betting options and task bar that need no Qt, and the
# announcer that speaks what the status panel shows.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Countdown.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatusText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultAnnouncer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BettingOptionsRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TaskBarRules.cpp)

# Status panel with the betting countdown, betting options bar and task bar.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MobileTaskBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileBettingOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultBanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CountdownTimer.cpp)

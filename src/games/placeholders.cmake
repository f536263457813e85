# Panels whose own work has not landed yet: named, empty clips with the operations the shell calls.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MobileTaskBar.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileBettingOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameStatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CountdownTimer.cpp)

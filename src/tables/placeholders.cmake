# Panels whose own work has not landed yet: named, empty clips with the operations the shell calls.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameResult.cpp
    ${CMAKE_CURRENT_LIST_DIR}/History.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLimits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileHelp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileGameHistory.cpp)

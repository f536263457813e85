target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MoneyText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/State.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Balance.cpp)

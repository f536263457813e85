target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameServerConnector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameController.cpp)

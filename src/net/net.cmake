target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XmlMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SocketManager.cpp)

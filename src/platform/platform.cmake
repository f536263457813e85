target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EventDispatcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameTicker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlSocket.cpp)

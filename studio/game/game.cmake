# The game server of roulette-studio: the table's round loop and the XML socket.
target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RoundPolicy.h
    ${CMAKE_CURRENT_LIST_DIR}/RoundPolicy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultDrawer.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultDrawer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultKey.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableRound.h
    ${CMAKE_CURRENT_LIST_DIR}/TableRound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameMessages.h
    ${CMAKE_CURRENT_LIST_DIR}/GameMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerDirectory.h
    ${CMAKE_CURRENT_LIST_DIR}/SettledWinnings.h
    ${CMAKE_CURRENT_LIST_DIR}/SourceAddress.h
    ${CMAKE_CURRENT_LIST_DIR}/SourceAddress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionGate.h
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionGate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameConnection.h
    ${CMAKE_CURRENT_LIST_DIR}/GameConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameServer.h
    ${CMAKE_CURRENT_LIST_DIR}/GameServer.cpp)


# The game server of roulette-studio: the table's round loop and the XML socket.
target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RoundPolicy.h
    ${CMAKE_CURRENT_LIST_DIR}/RoundPolicy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultDrawer.h
    ${CMAKE_CURRENT_LIST_DIR}/ResultDrawer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableRound.h
    ${CMAKE_CURRENT_LIST_DIR}/TableRound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameMessages.h
    ${CMAKE_CURRENT_LIST_DIR}/GameMessages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayerDirectory.h
    ${CMAKE_CURRENT_LIST_DIR}/GameConnection.h
    ${CMAKE_CURRENT_LIST_DIR}/GameConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameServer.h
    ${CMAKE_CURRENT_LIST_DIR}/GameServer.cpp)

# The game server's integration tests drive a GameServer inside the test process, so the
# integration test binary links the studio library. That binary is defined after this file
# is read: link it once the whole project has been read.
function(roulette_game_link_integration_tests)
    if(TARGET integration_tests AND TARGET roulette_studio)
        target_link_libraries(integration_tests PRIVATE roulette_studio)
    endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL roulette_game_link_integration_tests)

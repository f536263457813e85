# Qt implementations of the platform interfaces.
target_sources(roulette_platform_qt PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/QtScheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtHttpTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtXmlSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VerifyingTls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtLocalStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtLocalStorageFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtLocalStorageIni.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtLocalMessenger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtSpeech.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPlatform.cpp)

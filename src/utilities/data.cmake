target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Debug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrivateFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PasswordInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColorAdjust.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlobalConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Features.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Config.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GlobalUrls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GUID.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Logger.cpp)

target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Debug.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utf8.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColorAdjust.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Utils.cpp)

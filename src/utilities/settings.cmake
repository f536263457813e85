target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/SettingsFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp)

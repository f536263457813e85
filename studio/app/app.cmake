target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/AssetsFolder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClientSettings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignalQuit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Studio.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StudioOptions.cpp
)
# The round loop runs on the client's Qt clock.
target_link_libraries(roulette_studio PRIVATE roulette_platform_qt)

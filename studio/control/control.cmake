target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ControlRoutes.cpp
)

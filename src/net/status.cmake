# What the connection indicator shows: the game channel's link and the HTTPS round trip.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionStatus.cpp)

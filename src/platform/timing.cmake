# The HTTP transport that times every request for the connection indicator.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TimedHttpTransport.cpp)

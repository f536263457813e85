# The start-up chain's document loads and the shake detector: plain C++ on the platform
# interfaces, in the base layer.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/StartupChain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShakeDetector.cpp)

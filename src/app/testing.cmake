# The reset of every process-wide single instance, for tests and benchmarks. It belongs to
# the testing library but lives here, in the top layer, because it reaches every layer below.
target_sources(roulette_testing PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FreshProcess.cpp)

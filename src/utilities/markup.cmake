# The HTML subset that server-supplied text may use, for text fields and the help window.
target_sources(roulette_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/HtmlSubset.cpp)

# Rules of the result and information panels that need no display.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/RecentResults.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatisticsRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StatisticsDocument.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLimitRows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InfoPanelTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpMarkup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameHistoryEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MissedGamesSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheelFrames.cpp)

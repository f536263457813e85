# The result wheel, recent results, table limits, and the help, game-history and statistics windows.
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GameResult.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheelTurn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultWheelArt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/History.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableLimits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileHelp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileGameHistory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SummaryPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReconnectSummary.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileStatistics.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollPane.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PanelArt.cpp)

# The bot: its plan grammar is plain C++ (base layer); the player that taps through the
# window needs the display layer.
target_sources(roulette_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BotPlan.cpp)
target_sources(roulette_display PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BotPlayer.cpp)

# The start screen (display layer).
target_sources(roulette_display PRIVATE ${CMAKE_CURRENT_LIST_DIR}/MobileStartup.cpp)
target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/InputField.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StartArt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MobileLoginForm.cpp)
# Its built-in words in each language offered (no Qt: the command line checks the setting).
target_sources(roulette_base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StartTexts.cpp)

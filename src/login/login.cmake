# The two-stage login's logic (no Qt): the form's display sits on top of it.
target_sources(roulette_base PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LoginRefusal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LoginTexts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoStageLogin.cpp)

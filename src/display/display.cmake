target_sources(roulette_display PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PointerRouter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PressHold.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShapeClip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextField.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColorMatrixFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tween.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TwoFingerTap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StageView.cpp)

# The studio camera: the table filmed, encoded and published to the nginx-rtmp server it starts.
target_sources(roulette_studio PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/NginxConfiguration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NginxConnectionBudget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortOwnership.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PublishGate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RtmpServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamPublisher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableCamera.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TablePainter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableSound.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WheelMotion.cpp
)
target_link_libraries(roulette_studio PUBLIC Qt6::Gui PRIVATE PkgConfig::FFMPEG)

# The video connections and streams over FFmpeg; FFmpeg's headers stay inside this folder.
add_library(roulette_video_ffmpeg STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FfmpegPointers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FfmpegLogCapture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EventThreadHandoff.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StreamDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayoutBuffer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RtmpProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FfmpegNetStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FfmpegNetConnection.cpp)
target_link_libraries(roulette_video_ffmpeg
    PUBLIC roulette_base Qt6::Core
    PRIVATE Qt6::Network Qt6::Multimedia PkgConfig::FFMPEG)

target_sources(roulette_testing PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/VirtualScheduler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeHttpTransport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeXmlSocket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeNetConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakeNetStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryStorage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingMessenger.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestDevice.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordingSpeech.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestPlatform.cpp)

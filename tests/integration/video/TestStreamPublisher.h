#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QProcess;

namespace roulette::test {

class NginxRtmpServer;

// The ffmpeg command line publishing a test picture (lavfi testsrc, 320x240 at 25 frames per
// second, H.264 with a key frame every second) and a tone (AAC) as FLV to `name` on the
// server's application, in real time. Started by the constructor, which waits until the server
// has taken the stream; stopped by the destructor. `metadata` goes into the stream's onMetaData.
class TestStreamPublisher {
public:
    using Metadata = std::vector<std::pair<std::string, std::string>>;

    // Throws std::runtime_error when ffmpeg does not start or the server does not take it.
    TestStreamPublisher(const NginxRtmpServer& server, std::string name, const Metadata& metadata = {});
    TestStreamPublisher(const TestStreamPublisher&) = delete;
    TestStreamPublisher& operator=(const TestStreamPublisher&) = delete;
    ~TestStreamPublisher();

    [[nodiscard]] bool running() const;
    void stop();

private:
    std::unique_ptr<QProcess> process;
};

}  // namespace roulette::test

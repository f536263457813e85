/*
 * Runs an ffmpeg child process that feeds a generated picture and tone to the RTMP server, and
 * ties that process to the life of the object. The constructor builds the command line, starts it
 * and returns once the server's log shows a new publish, so a test can play the stream straight
 * away. Stopping asks the process to end and kills it if it does not, and the destructor takes the
 * same path.
 */
#include "integration/video/TestStreamPublisher.h"

#include "integration/video/NginxRtmpServer.h"
#include "support/WaitUntil.h"

#include <QProcess>

#include <stdexcept>

namespace roulette::test {

TestStreamPublisher::TestStreamPublisher(const NginxRtmpServer& server, std::string name, const Metadata& metadata)
    : process(std::make_unique<QProcess>()) {
    const std::string target = server.publishUrl() + "/" + name;
    // Counted, so that a second publish of the same name is told apart from the first.
    const auto publishes = [&server, &name] {
        const std::string log = server.log();
        // The closing quote keeps longer names out of the count: a search for "low" does not match
        // a publish of "low2".
        const std::string line = "publish: name='" + name + "'";
        std::size_t count = 0;
        for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++count;
        }
        return count;
    };
    // Must be read before ffmpeg starts, since the log may still hold earlier publishes: with one
    // old line this is 1, and the wait below ends only when the count reaches 2.
    const std::size_t before = publishes();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList entries;
    for (const auto& [key, value] : metadata) {
        // Each pair becomes two arguments, passed without a shell, so a value with spaces needs no
        // quoting. They go after the inputs and before the target because ffmpeg applies options
        // to the next file on its command line.
        entries << "-metadata" << QString::fromStdString(key + "=" + value);
    }
    process->start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner",
                                                         "-loglevel",
                                                         "error",
                                                         "-nostdin",
                                                         "-re",
                                                         "-f",
                                                         "lavfi",
                                                         "-i",
                                                         "testsrc=size=320x240:rate=25",
                                                         "-f",
                                                         "lavfi",
                                                         "-i",
                                                         "sine=frequency=440:sample_rate=44100",
                                                         "-c:v",
                                                         "libx264",
                                                         "-preset",
                                                         "ultrafast",
                                                         "-tune",
                                                         "zerolatency",
                                                         "-g",
                                                         "25",
                                                         "-pix_fmt",
                                                         "yuv420p",
                                                         "-c:a",
                                                         "aac",
                                                         "-b:a",
                                                         "64k",
                                                         "-f",
                                                         "flv"} +
                                                 entries + QStringList{QString::fromStdString(target)});
    if (!process->waitForStarted(5000)) {
        throw std::runtime_error("ffmpeg does not start");
    }
    if (!waitUntil([&] { return publishes() > before; }, std::chrono::milliseconds(10000))) {
        // A throw from the constructor skips this class's destructor, but the process member is
        // still destroyed, and QProcess kills its running child then.
        throw std::runtime_error("the server did not take the stream " + name);
    }
}

TestStreamPublisher::~TestStreamPublisher() {
    stop();
}

bool TestStreamPublisher::running() const {
    return process && process->state() == QProcess::Running;
}

void TestStreamPublisher::stop() {
    // A repeated call, or one after ffmpeg ended by itself, returns at once. Otherwise the two
    // waits block the caller for about 10 seconds at the longest.
    if (!process || process->state() == QProcess::NotRunning) {
        return;
    }
    process->terminate();
    if (!process->waitForFinished(5000)) {
        process->kill();
        process->waitForFinished(5000);
    }
}

}  // namespace roulette::test

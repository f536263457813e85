/*
 * Calls from the stream's owner take effect at once and add a line of text to a log. What a test
 * raises goes through `later`, which queues it on the scheduler. The handlers and the attached
 * surface are looked up at delivery, so one changed after the raise is the one used.
 */
#include "platform/testing/FakeNetStream.h"

#include <sstream>
#include <utility>

namespace roulette {

void FakeNetStream::attach(VideoSurface* surface) {
    shownOn = surface;
    log.emplace_back(surface != nullptr ? "attach" : "detach");
}

void FakeNetStream::play(const std::string& name) {
    log.push_back("play " + name);
}

void FakeNetStream::pause() {
    log.emplace_back("pause");
}

void FakeNetStream::resume() {
    log.emplace_back("resume");
}

void FakeNetStream::seek(Seconds time) {
    std::ostringstream text;
    text << "seek " << time.count();
    log.push_back(text.str());
}

void FakeNetStream::close() {
    closed = true;
    log.emplace_back("close");
}

std::vector<std::string> FakeNetStream::plays() const {
    std::vector<std::string> names;
    for (const std::string& call : log) {
        // The trailing space is part of the match: "play intro" gives "intro", as substr(5) skips
        // exactly that prefix.
        if (call.starts_with("play ")) {
            names.push_back(call.substr(5));
        }
    }
    return names;
}

void FakeNetStream::later(std::function<void()> notify) {
    scheduler.callLater(lifetime.token(), [this, notify = std::move(notify)] {
        // Tested at delivery, so a close that comes after the raise still silences it.
        if (!closed) {
            notify();
        }
    });
}

void FakeNetStream::raiseStatus(const std::string& code) {
    later([this, code] {
        if (onStatus) {
            onStatus(code);
        }
    });
}

void FakeNetStream::sendMetaData(const StreamMetadata& values) {
    later([this, values] {
        if (onMetaData) {
            onMetaData(values);
        }
    });
}

void FakeNetStream::sendFrame(const VideoFrame& frame) {
    later([this, frame] {
        if (shownOn != nullptr) {
            shownOn->showFrame(frame);
        }
    });
}

}  // namespace roulette

/*
 * Plays a connection whose server side is driven by the test. The accept, refuse and server-close
 * calls check the state and queue a status through later(), which applies it on delivery only if
 * generation has not moved. connect() and close() change the state at once and advance generation.
 */
#include "platform/testing/FakeNetConnection.h"

namespace roulette {

void FakeNetConnection::connect(const std::string& url, const std::vector<std::string>& arguments) {
    ++generation;  // what was pending for an earlier connection is dropped
    connectAttempts.push_back(Connect{url, arguments});
    state = State::Connecting;
}

void FakeNetConnection::close() {
    ++generation;
    const bool wasOpen = state == State::Connected;
    if (state != State::Idle) {
        ++closes;
    }
    state = State::Idle;
    if (wasOpen) {
        // Queued after the increment, so it carries the new generation; a connect() before
        // delivery still drops it.
        later(State::Idle, net_status::kConnectClosed);
    }
}

std::unique_ptr<NetStream> FakeNetConnection::createStream(Seconds bufferTime, Seconds bufferMax,
                                                           std::int64_t largestPicture) {
    if (state != State::Connected) {
        return nullptr;
    }
    auto made = std::make_unique<FakeNetStream>(scheduler, bufferTime, bufferMax, largestPicture);
    stream = made.get();
    streamAlive = made->token();
    ++streamCount;
    return made;
}

void FakeNetConnection::later(State next, const char* code) {
    const std::uint64_t current = generation;
    scheduler.callLater(lifetime.token(), [this, current, next, code] {
        if (current != generation) {
            return;
        }
        state = next;
        // Ending the connection retires whatever else was queued: with two serverClose() calls at
        // generation 4, the first delivery moves it to 5 and the second is dropped.
        if (next != State::Connected) {
            ++generation;
        }
        if (onStatus) {
            onStatus(code);
        }
    });
}

void FakeNetConnection::acceptConnect() {
    if (state == State::Connecting) {
        later(State::Connected, net_status::kConnectSuccess);
    }
}

void FakeNetConnection::refuseConnect() {
    if (state == State::Connecting) {
        later(State::Idle, net_status::kConnectFailed);
    }
}

void FakeNetConnection::serverClose() {
    if (state == State::Connected) {
        later(State::Idle, net_status::kConnectClosed);
    }
}

}  // namespace roulette

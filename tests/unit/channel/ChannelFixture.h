#pragma once

#include "app/FreshProcess.h"
#include "games/GameController.h"
#include "platform/EventNames.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/VirtualScheduler.h"
#include "unit/channel/TraceRecorder.h"
#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace roulette::testing {

// One raised event as a test sees it: its name, when, and its first argument as text
// (the number, or the element's local name and text), or "" when it carries none.
struct SeenEvent {
    std::string type;
    std::int64_t atMs = 0;
    std::string arg;
    bool operator==(const SeenEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SeenEvent& event) {
    return out << event.type << "@" << event.atMs << "(" << event.arg << ")";
}

inline std::string describeArgument(const EventParams& event) {
    if (event.arg.empty()) {
        return "";
    }
    const std::any& first = event.arg[0];
    if (const auto* number = std::any_cast<int>(&first)) {
        return std::to_string(*number);
    }
    if (const auto* message = std::any_cast<XmlMessage>(&first)) {
        return message->localName() + ":" + message->text();
    }
    return "?";
}

// A game channel on a fake socket and virtual time, with the registry set to a known player
// and table, on a fresh process.
template <typename Channel = GameController>
class ChannelFixture : public ::testing::Test {
protected:
    static constexpr const char* kUserId = "u42";
    static constexpr const char* kTableId = "7";

    ChannelFixture() {
        GlobalConfig::USER_ID = kUserId;
        GlobalConfig::GAME = "roulette";
        GlobalConfig::TABLE_ID = kTableId;
        GlobalConfig::CASINO_ID = "c1";
        for (const char* type :
             {events::kSocketOpen, events::kSocketClosed, events::kSocketConnected, events::kUpdateGameId,
              events::kStartGame, events::kEndBetting, events::kShowResult, events::kGameCancelled, events::kErrorState,
              events::kUpdateDealer, events::kTableName, events::kStartTimer, events::kWinner, events::kKickOutUser}) {
            channel.addEventListener(type, [this](const EventParams& event) {
                events.push_back({event.type, scheduler.nowMs(), describeArgument(event)});
            });
        }
    }

    std::unique_ptr<XmlSocket> makeSocket() {
        auto made = std::make_unique<FakeXmlSocket>(scheduler);
        socket = made.get();
        return made;
    }

    // Connects and lets the server accept; the session subscribe has been sent on return.
    void open() {
        channel.connectToSocket("game.test", 5654);
        socket->acceptConnect();
        scheduler.runPending();
        ASSERT_TRUE(channel.socketOpen());
    }

    // The server sends one message; returns once it has been processed.
    void deliver(const std::string& text) {
        socket->receive(text);
        scheduler.runPending();
        scheduler.advance(SocketManager::kProcessingDelay);
    }

    [[nodiscard]] std::vector<std::string> eventTypes() const {
        std::vector<std::string> types;
        for (const auto& event : events) {
            types.push_back(event.type);
        }
        return types;
    }

    FreshProcess fresh;
    TraceRecorder trace;
    VirtualScheduler scheduler;
    FakeXmlSocket* socket = nullptr;
    Channel channel{scheduler, makeSocket()};
    std::vector<SeenEvent> events;
};

}  // namespace roulette::testing

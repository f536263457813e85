// The game channel over real TLS against a running roulette-studio: the subscribe flow, the
// events of a round, and the reconnect after the studio drops every game connection.

#include "app/FreshProcess.h"
#include "games/GameController.h"
#include "integration/studio/StudioProcess.h"
#include "platform/EventNames.h"
#include "platform/qt/QtPlatform.h"
#include "support/WaitUntil.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

class GameChannelStudio : public ::testing::Test {
protected:
    GameChannelStudio() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
    }

    ~GameChannelStudio() override {
        channel.reset();
        Debug::setSink(nullptr);
    }

    // A free-play launch gives the player a live session, which the game server asks for.
    void launchFreePlay() {
        StudioProcess::Casino casino(studio);
        const auto launch =
            casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a&email="));
        ASSERT_EQ(launch.status, 200);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(launch.body.constData(), static_cast<std::size_t>(launch.body.size())));
        GlobalConfig::USER_ID = document.document_element().child("user_id").text().get();
        GlobalConfig::usePlaySession(document.document_element().child("session").text().get());
        GlobalConfig::TABLE_ID = document.document_element().child("table_id").text().get();
        GlobalConfig::GAME = "roulette";
        ASSERT_FALSE(GlobalConfig::USER_ID.empty());
    }

    void openChannel() {
        channel = std::make_unique<GameController>(platform);
        for (const char* type :
             {events::kSocketOpen, events::kSocketClosed, events::kSocketConnected, events::kUpdateGameId,
              events::kStartGame, events::kShowResult, events::kGameCancelled, events::kKickOutUser}) {
            channel->addEventListener(type, [this](const EventParams& event) { events.push_back(event.type); });
        }
        channel->connectToSocket("127.0.0.1", studio.socketPort());
    }

    [[nodiscard]] std::size_t count(const std::string& type) const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), type));
    }
    [[nodiscard]] std::size_t traceCount(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(
            trace.begin(), trace.end(), [&](const std::string& line) { return line.starts_with(prefix); }));
    }
    // The events from the first `from` on, in order, up to and including the first `last`.
    // The events from the first `from` that `then` follows at once, up to `last`.
    [[nodiscard]] std::vector<std::string> sequenceFrom(const std::string& from, const std::string& then,
                                                        const std::string& last) const {
        std::vector<std::string> seen;
        auto start = events.begin();
        while (start != events.end() && !(*start == from && start + 1 != events.end() && *(start + 1) == then)) {
            ++start;
        }
        for (auto it = start; it != events.end(); ++it) {
            seen.push_back(*it);
            if (*it == last) {
                break;
            }
        }
        return seen;
    }

    FreshProcess fresh;
    StudioProcess studio{{QStringLiteral("--betting-seconds"), QStringLiteral("12"), QStringLiteral("--spin-seconds"),
                          QStringLiteral("2"), QStringLiteral("--pause-seconds"), QStringLiteral("1")}};
    QTemporaryDir storage;
    // The studio's own CA, as its client.ini names it.
    QtPlatform qt{QtPlatformOptions{studio.caFile().toStdString(), storage.path().toStdString(), {}}};
    Platform platform = qt.platform();
    std::unique_ptr<GameController> channel;
    std::vector<std::string> events;
    std::vector<std::string> trace;
};

TEST_F(GameChannelStudio, SubscribesThenRaisesTheEventsOfARoundInOrder) {
    studio.start();
    launchFreePlay();
    openChannel();

    ASSERT_TRUE(waitUntil([&] { return count("SocketOpen") == 1; }));
    EXPECT_EQ(events.front(), "SocketConnected");
    ASSERT_TRUE(waitUntil([&] { return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") == 1; }))
        << "the studio confirms the session of a launched player";

    // A round that began before the subscription may end first (the studio names it at the
    // subscription); the next whole one counts.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto round = sequenceFrom("UpdateGameID", "StartGame", "ShowResult");
            return !round.empty() && round.back() == "ShowResult";
        },
        10s));
    const auto round = sequenceFrom("UpdateGameID", "StartGame", "ShowResult");
    EXPECT_EQ(round, (std::vector<std::string>{"UpdateGameID", "StartGame", "ShowResult"}));
    EXPECT_FALSE(Config::GAME_ID.empty());
    EXPECT_NE(Config::GAME_NUMBER, "N/A");
    EXPECT_EQ(count("KickOutUser"), 0U);
}

TEST_F(GameChannelStudio, ReconnectsAndSubscribesAgainAfterTheStudioDropsEveryConnection) {
    studio.start();
    launchFreePlay();
    openChannel();
    ASSERT_TRUE(waitUntil([&] { return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") == 1; }));

    (void)studio.controlPost(QStringLiteral("/connections/drop"));

    // The first retry comes one reconnect period after the close.
    ASSERT_TRUE(waitUntil([&] { return count("SocketOpen") == 2; }, 10s));
    EXPECT_EQ(traceCount("[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20"), 1U);
    EXPECT_EQ(channel->retryCount(), 20);
    ASSERT_TRUE(waitUntil([&] { return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") == 2; }));
    const std::size_t gamesBefore = count("UpdateGameID");
    EXPECT_TRUE(waitUntil([&] { return count("UpdateGameID") > gamesBefore; }, 10s))
        << "table messages flow again after the reconnect";
    EXPECT_EQ(count("SocketClosed"), 0U);
}

}  // namespace
}  // namespace roulette::test

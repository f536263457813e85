// The game channel over real TLS against a running roulette-studio: the subscribe flow, the
// events of a round, and the reconnect after the studio drops every game connection. Then a
// hostile peer of the test's own on the path, a loopback proxy between client and studio that
// reads everything and rewrites the results it can: over TLS it learns nothing and changes no
// result the player sees. The plain socket, kept for casinos that speak only it, still serves a
// client set to it.

#include "app/FreshProcess.h"
#include "games/GameController.h"
#include "integration/studio/StudioProcess.h"
#include "net/XmlMessage.h"
#include "platform/EventNames.h"
#include "platform/qt/QtPlatform.h"
#include "support/FaultyProxy.h"
#include "support/WaitUntil.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;

// Games of 12 s betting, 2 s spin and 1 s pause.
QStringList realGames() {
    return {QStringLiteral("--betting-seconds"), QStringLiteral("12"),
            QStringLiteral("--spin-seconds"),    QStringLiteral("2"),
            QStringLiteral("--pause-seconds"),   QStringLiteral("1")};
}

class GameChannelStudio : public ::testing::Test {
protected:
    explicit GameChannelStudio(QStringList studioArguments = realGames()) : studio(std::move(studioArguments)) {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
    }

    ~GameChannelStudio() override {
        // The listeners and the trace sink write into `events` and `trace`, which are declared
        // after `channel` and so would be destroyed before it. Ending the channel here keeps both
        // lists alive for whatever it still raises or traces while closing; the sink goes after it
        // for the same reason.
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

    // The channel to the studio, or to `port` when given (a proxy's).
    void openChannel(std::uint16_t port = 0) {
        channel = std::make_unique<GameController>(platform);
        for (const char* type :
             {events::kSocketOpen, events::kSocketClosed, events::kSocketConnected, events::kUpdateGameId,
              events::kStartGame, events::kShowResult, events::kGameCancelled, events::kKickOutUser}) {
            channel->addEventListener(type, [this](const EventParams& event) { events.push_back(event.type); });
        }
        channel->addEventListener(events::kShowResult, [this](const EventParams& event) {
            const auto result = event.argAs<XmlMessage>();
            shown[result.attribute("id")] = result.text().substr(0, result.text().find(' '));
        });
        channel->connectToSocket("127.0.0.1", port != 0 ? port : studio.socketPort());
    }

    [[nodiscard]] bool subscribedToTheTable() const {
        return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") > 0;
    }
    // The studio's own recent results by key.
    [[nodiscard]] std::map<std::string, std::string> studioResults() {
        StudioProcess::Casino casino(studio);
        const auto reply = casino.get(QStringLiteral("/cgibin/roulette/history.jsp?count=100&table_id=1"));
        pugi::xml_document document;
        std::map<std::string, std::string> results;
        if (reply.status == 200 &&
            document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size()))) {
            for (const pugi::xml_node result : document.document_element().child("recentresults").children())
                results[result.attribute("id").value()] = result.text().get();
        }
        return results;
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
    StudioProcess studio;
    QTemporaryDir storage;
    // The studio's own CA, as its client.ini names it.
    QtPlatform qt{QtPlatformOptions{studio.caFile().toStdString(), storage.path().toStdString(), {}}};
    Platform platform = qt.platform();
    std::unique_ptr<GameController> channel;
    std::vector<std::string> events;
    std::map<std::string, std::string> shown;  // result key -> the number the client was given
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
    // The first subscribe must be traced before the drop, so that a count of 2 further down can
    // only mean a subscribe made after it.
    ASSERT_TRUE(waitUntil([&] { return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") == 1; }));

    (void)studio.controlPost(QStringLiteral("/connections/drop"));

    // The first retry comes one reconnect period after the close.
    ASSERT_TRUE(waitUntil([&] { return count("SocketOpen") == 2; }, 10s));
    // One close line means that the first retry succeeded, and the retry count still reads 20 with
    // the socket open again.
    EXPECT_EQ(traceCount("[SOCKET] CONNECTION CLOSED - RETRIES LEFT 20"), 1U);
    EXPECT_EQ(channel->retryCount(), 20);
    ASSERT_TRUE(waitUntil([&] { return traceCount("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: ") == 2; }));
    // Games from before the drop are already in the list, so only growth beyond this count shows
    // that the new connection delivers.
    const std::size_t gamesBefore = count("UpdateGameID");
    EXPECT_TRUE(waitUntil([&] { return count("UpdateGameID") > gamesBefore; }, 10s))
        << "table messages flow again after the reconnect";
    // A drop that the channel recovers from by itself raises no SocketClosed event.
    EXPECT_EQ(count("SocketClosed"), 0U);
}

// Games of 11 s betting, 1 s spin and 1 s pause at 100 ms a second.
QStringList fastGames(QStringList more = {}) {
    return QStringList{QStringLiteral("--betting-seconds"), QStringLiteral("11"),
                       QStringLiteral("--spin-seconds"),    QStringLiteral("1"),
                       QStringLiteral("--pause-seconds"),   QStringLiteral("1"),
                       QStringLiteral("--second-ms"),       QStringLiteral("100")} +
           more;
}

class GameChannelStudioFast : public GameChannelStudio {
protected:
    GameChannelStudioFast() : GameChannelStudio(fastGames()) {
        studio.start();
        launchFreePlay();
    }
};

// A passive proxy forwards every byte: the channel works, and nothing it saw names the player,
// its session or a result.
TEST_F(GameChannelStudioFast, AProxyThatReadsEveryByteLearnsNeitherTheIdNorTheSessionNorAResult) {
    FaultyProxy proxy(studio.socketPort());
    openChannel(proxy.port());
    ASSERT_TRUE(waitUntil([&] { return !shown.empty(); }, 20s)) << "no result came through the proxy";

    for (const std::string& secret : {GlobalConfig::USER_ID, GlobalConfig::PLAY_SESSION_ID}) {
        EXPECT_EQ(proxy.seenFromClients().find(secret), std::string::npos);
        EXPECT_EQ(proxy.seenFromServer().find(secret), std::string::npos);
    }
    EXPECT_EQ(proxy.seenFromClients().find("subscribe"), std::string::npos);
    EXPECT_EQ(proxy.seenFromServer().find("gameresult"), std::string::npos);
}

// An active proxy rewrites every result it can read, and once the player is on the table
// changes one byte of everything else the studio sends. No result the client was given differs
// from the studio's own: what was changed is refused as a broken connection.
TEST_F(GameChannelStudioFast, AProxyThatRewritesWhatTheStudioSendsGetsNoRewrittenResultShown) {
    FaultyProxy proxy(studio.socketPort());
    int rewrites = 0;
    proxy.rewriteAnswers([&](std::string& bytes) {
        const auto result = bytes.find("<gameresult");
        const auto number = result == std::string::npos ? std::string::npos : bytes.find('>', result) + 1;
        if (number != std::string::npos && number < bytes.size() && bytes[number] >= '0' && bytes[number] <= '9') {
            bytes[number] = bytes[number] == '9' ? '1' : static_cast<char>(bytes[number] + 1);
            ++rewrites;
        } else if (subscribedToTheTable() && !bytes.empty()) {
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
            ++rewrites;
        }
    });
    openChannel(proxy.port());
    ASSERT_TRUE(waitUntil([&] { return subscribedToTheTable(); }, 10s));
    // Long enough for two whole games to be announced.
    ASSERT_TRUE(waitUntil([&] { return studioResults().size() >= 2 && rewrites > 0; }, 20s));
    runEventLoopFor(1500ms);

    const auto actual = studioResults();
    for (const auto& [key, number] : shown) {
        ASSERT_TRUE(actual.count(key) == 1) << "the client was given a result the studio never drew: " << key;
        EXPECT_EQ(number, actual.at(key)) << "result " << key << " was rewritten on the way";
    }
    EXPECT_GT(traceCount("[SOCKET] CONNECTION IO ERROR"), 0U) << "the changed bytes were taken as the studio's";
}

// A studio serving the plain socket, and a client set to it (SOCKET_TLS off), still play.
class GameChannelPlainStudio : public GameChannelStudio {
protected:
    GameChannelPlainStudio() : GameChannelStudio(fastGames({QStringLiteral("--plain-game-channel")})) {
        GlobalConfig::SOCKET_TLS = false;
        studio.start();
        launchFreePlay();
    }
};

TEST_F(GameChannelPlainStudio, AClientInPlainModeSubscribesAndIsGivenTheStudiosResults) {
    EXPECT_EQ(studio.setting(QStringLiteral("client.ini"), QStringLiteral("SOCKET_TLS")), QStringLiteral("off"));
    openChannel(studio.socketPort());
    ASSERT_TRUE(waitUntil([&] { return subscribedToTheTable() && !shown.empty(); }, 20s));
    const auto actual = studioResults();
    for (const auto& [key, number] : shown) {
        EXPECT_EQ(actual.count(key) == 1 ? actual.at(key) : std::string("missing"), number) << key;
    }
}

}  // namespace
}  // namespace roulette::test

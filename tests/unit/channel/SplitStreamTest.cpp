// The game server's bytes reach the client in whatever pieces TCP makes of them. A round's
// messages, framed by zero bytes and cut at every byte boundary (and in seeded random
// pieces), must give the same messages to the channel and the same events from it as the
// messages delivered whole.
#include "games/GameController.h"

#include "platform/XmlSocket.h"
#include "support/TestSeed.h"
#include "unit/channel/ChannelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace roulette {
namespace {

using testing::SeenEvent;

// One round as the studio sends it: the subscribe answer, the table's name and dealer (with
// characters of more than one byte), the game and its timer, the states, a winner's broadcast
// with escaped text, the result, and a cancellation of the next game.
const std::vector<std::string> kRound = {
    "<subscribe channel=\"session-u42\" status=\"success\" />",
    "<table>Roulette 7 \xC2\xB7 Salle priv\xC3\xA9"
    "e</table>",
    "<dealer>Zo\xC3\xAB M\xC3\xBCller</dealer>",
    "<game id=\"g-100\">1001</game>",
    "<timer id=\"g-100\">20</timer>",
    "<gamestate id=\"g-100\">BETS_OPEN</gamestate>",
    "<command channel=\"table-7\"><broadcastBet user=\"a&amp;b\" win=\"35.50\" color=\"0x00FF00\" /></command>",
    "<gamestate id=\"g-100\">BETS_CLOSED</gamestate>",
    "<gameresult id=\"g-100\">17</gameresult>",
    "<game id=\"g-101\">1002</game>",
    "<canceled id=\"g-101\" />",
};

std::string framed(const std::vector<std::string>& messages) {
    std::string bytes;
    for (const std::string& message : messages) {
        bytes += message;
        bytes += '\0';
    }
    return bytes;
}

// One channel on a fake socket and virtual time, on a fresh process of its own, fed a stream
// of bytes in pieces through the framer. What it saw is its messages and its events, the
// latter without their times (those depend on how many turns the pieces took).
struct Rig {
    using Seen = std::vector<std::pair<std::string, std::string>>;

    Rig() {
        GlobalConfig::USER_ID = "u42";
        GlobalConfig::GAME = "roulette";
        GlobalConfig::TABLE_ID = std::string("7");  // a one-letter literal trips GCC 12's -Wrestrict at -O3
        GlobalConfig::CASINO_ID = "c1";
        for (const char* type : {events::kStartGame, events::kEndBetting, events::kShowResult, events::kGameCancelled,
                                 events::kUpdateDealer, events::kTableName, events::kUpdateGameId, events::kWinner}) {
            channel.addEventListener(type, [this](const EventParams& event) {
                events.emplace_back(event.type, testing::describeArgument(event));
            });
        }
        channel.connectToSocket("game.test", 5654);
        socket->acceptConnect();
        scheduler.runPending();
    }

    std::unique_ptr<XmlSocket> makeSocket() {
        auto made = std::make_unique<FakeXmlSocket>(scheduler);
        socket = made.get();
        return made;
    }

    // Feeds bytes [start, end) and hands every message they complete to the channel.
    void feed(const std::string& bytes, std::size_t start, std::size_t end) {
        const auto result =
            framer.feed(bytes.data() + start, end - start, [this](std::string m) { messages.push_back(std::move(m)); });
        EXPECT_EQ(result, ZeroByteFramer::Result::Ok);
        for (; delivered < messages.size(); ++delivered) {
            socket->receive(messages[delivered]);
            scheduler.runPending();
            scheduler.advance(SocketManager::kProcessingDelay);
        }
    }

    // Feeds the whole stream in pieces ending at `cuts` (ascending), then the rest.
    Seen run(const std::string& bytes, const std::vector<std::size_t>& cuts) {
        std::size_t start = 0;
        for (std::size_t end : cuts) {
            feed(bytes, start, end);
            start = end;
        }
        feed(bytes, start, bytes.size());
        return events;
    }

    FreshProcess fresh;
    testing::TraceRecorder trace;
    VirtualScheduler scheduler;
    FakeXmlSocket* socket = nullptr;
    GameController channel{scheduler, makeSocket()};
    ZeroByteFramer framer;
    std::vector<std::string> messages;
    std::size_t delivered = 0;
    Seen events;
};

class SplitStream : public ::testing::Test {
protected:
    SplitStream() {
        Rig reference;
        for (const std::string& message : kRound) {
            reference.feed(message + '\0', 0, message.size() + 1);
        }
        expected = reference.events;
    }

    // Runs the round cut at `cuts` and checks it against the whole messages' run.
    void expectSameAsWhole(const std::vector<std::size_t>& cuts, const std::string& how) {
        Rig rig;
        const Rig::Seen seen = rig.run(bytes, cuts);
        EXPECT_EQ(rig.messages, kRound) << how;
        EXPECT_EQ(seen, expected) << how;
    }

    FreshProcess fresh;
    const std::string bytes = framed(kRound);
    Rig::Seen expected;
};

TEST_F(SplitStream, TheWholeRoundRaisesTheEventsOfAGame) {
    std::vector<std::string> types;
    for (const auto& [type, arg] : expected) {
        types.push_back(type);
    }
    for (const char* type : {events::kTableName, events::kUpdateDealer, events::kStartGame, events::kWinner,
                             events::kShowResult, events::kGameCancelled}) {
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    }
}

TEST_F(SplitStream, TwoPiecesCutAtEveryByteGiveTheSameMessagesAndEvents) {
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        expectSameAsWhole({cut}, "cut at byte " + std::to_string(cut));
        if (HasFailure()) {
            return;  // one cut tells the fault; the rest would repeat it
        }
    }
}

TEST_F(SplitStream, OneByteAtATimeGivesTheSameMessagesAndEvents) {
    std::vector<std::size_t> cuts;
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        cuts.push_back(cut);
    }
    expectSameAsWhole(cuts, "one byte at a time");
}

TEST_F(SplitStream, SeededRandomPiecesGiveTheSameMessagesAndEvents) {
    const std::uint32_t seed = test::testSeed();
    std::mt19937 random(seed);
    for (int run = 0; run < 50 && !HasFailure(); ++run) {
        std::vector<std::size_t> cuts;
        std::uniform_int_distribution<std::size_t> piece(1, 40);
        for (std::size_t at = piece(random); at < bytes.size(); at += piece(random)) {
            cuts.push_back(at);
        }
        expectSameAsWhole(cuts, "seed " + std::to_string(seed) + ", run " + std::to_string(run));
    }
}

}  // namespace
}  // namespace roulette

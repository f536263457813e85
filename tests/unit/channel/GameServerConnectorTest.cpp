/*
 * Drives a GameServerConnector over a fake socket and a virtual clock and checks what it sends,
 * raises and hands to its hooks. A test first calls open(), which brings the connection up and
 * triggers the session subscribe, then deliver(), which feeds one XML text through the channel.
 * Sent texts, events and trace lines pile up during a test, so some tests clear the events after
 * open(). The table subscribe waits for the server's answer to the session subscribe; other
 * messages are routed by element name to an event or an overridable hook.
 */
#include "games/GameServerConnector.h"

#include "platform/EventNames.h"
#include "unit/channel/ChannelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

namespace roulette {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SeenEvent;

// Compared character for character with the sent text, so the two-space indent, the line breaks
// and the missing final newline all count. The id u42 has to match the user id in force when the
// connection opens.
const std::string kSessionSubscribe =
    "<subscribe channel=\"session-u42\">\n"
    "  <gameType>roulette</gameType>\n"
    "</subscribe>";
// An empty virtual table id still yields a vtid attribute instead of leaving it out.
const std::string kTableSubscribe =
    "<subscribe channel=\"table-7\">\n"
    "  <player id=\"u42\" vtid=\"\" />\n"
    "</subscribe>";

using SubscribeFlow = testing::ChannelFixture<GameServerConnector>;

TEST_F(SubscribeFlow, SessionSubscribeFollowsSocketConnectedOnEveryConnection) {
    open();

    EXPECT_THAT(eventTypes(), ElementsAre("SocketConnected", "SocketOpen"));
    EXPECT_THAT(socket->sent(), ElementsAre(kSessionSubscribe));
    EXPECT_THAT(trace.startingWith("[SOCKET] GAME SUBSCRIBE XML : "),
                ElementsAre("[SOCKET] GAME SUBSCRIBE XML : " + kSessionSubscribe));

    // The close takes effect when runPending() delivers it, which starts the retry timer. One
    // period later the first retry is waiting for an answer, acceptConnect() gives it, and the
    // last runPending() carries it to the channel.
    socket->peerClose();
    scheduler.runPending();
    scheduler.advance(SocketManager::kRetryPeriod);
    socket->acceptConnect();
    scheduler.runPending();

    // The fake socket keeps its sent texts across connections, so the second subscribe is appended
    // to the first one.
    EXPECT_THAT(socket->sent(), ElementsAre(kSessionSubscribe, kSessionSubscribe));
    EXPECT_THAT(eventTypes(), ElementsAre("SocketConnected", "SocketOpen", "SocketConnected", "SocketOpen"));
}

// Confirmations are not deduplicated: a second success for the same session sends the table
// subscribe again, which leaves one session message and two table messages in the list.
TEST_F(SubscribeFlow, EveryConfirmedSessionSendsTheTableSubscribe) {
    open();
    deliver("<subscribe channel=\"session-u42\" status=\"success\" />");

    EXPECT_THAT(socket->sent(), ElementsAre(kSessionSubscribe, kTableSubscribe));
    EXPECT_THAT(trace.startingWith("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: "),
                ElementsAre("[SOCKET] GAME SUBSCRIBE TO CHANNEL XML: " + kTableSubscribe));

    deliver("<subscribe channel=\"session-u42\" status=\"success\"/>");
    EXPECT_THAT(socket->sent(), ElementsAre(kSessionSubscribe, kTableSubscribe, kTableSubscribe));
}

TEST_F(SubscribeFlow, ValuesAreEscapedInTheSubscribeMessages) {
    // Set before open(), because the session subscribe is built from the user id while the
    // connection is being established.
    GlobalConfig::USER_ID = "a&b\"<c>";
    GlobalConfig::TABLE_ID = "t<1>";
    GlobalConfig::VIRTUAL_TABLE_ID = "v&\"";
    open();
    // The answer writes the greater-than sign as an entity where the sent text has it plain. Both
    // decode to the same channel name, so the connector has to compare parsed attribute values,
    // not raw text.
    deliver("<subscribe channel=\"session-a&amp;b&quot;&lt;c&gt;\" status=\"success\"/>");

    // Inside attribute values the ampersand, the double quote and the less-than sign become
    // entities, while the greater-than sign stays as it is, which XML allows.
    EXPECT_THAT(socket->sent(), ElementsAre("<subscribe channel=\"session-a&amp;b&quot;&lt;c>\">\n"
                                            "  <gameType>roulette</gameType>\n"
                                            "</subscribe>",
                                            "<subscribe channel=\"table-t&lt;1>\">\n"
                                            "  <player id=\"a&amp;b&quot;&lt;c>\" vtid=\"v&amp;&quot;\" />\n"
                                            "</subscribe>"));
}

class IgnoredSubscribe : public SubscribeFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(IgnoredSubscribe, SendsNoTableSubscribe) {
    open();
    deliver(GetParam());
    // The one message left is the session subscribe that open() caused; the delivered answer added
    // nothing.
    EXPECT_THAT(socket->sent(), ElementsAre(kSessionSubscribe));
}

// Each answer misses one condition: another user, an id that is a mere prefix of u42 (caught only
// by a whole-name comparison), a failure, no status, the table's channel instead of the session's,
// and no channel at all.
INSTANTIATE_TEST_SUITE_P(Answers, IgnoredSubscribe,
                         ::testing::Values("<subscribe channel=\"session-u43\" status=\"success\"/>",
                                           "<subscribe channel=\"session-u4\" status=\"success\"/>",
                                           "<subscribe channel=\"session-u42\" status=\"failure\"/>",
                                           "<subscribe channel=\"session-u42\"/>",
                                           "<subscribe channel=\"table-7\" status=\"success\"/>",
                                           "<subscribe status=\"success\"/>"));

// Messages that raise an event of their own in the connector, and those that raise none.
struct Routed {
    // Becomes the suffix of the test name, so it must be unique in the list and made of letters
    // and digits.
    const char* name;
    const char* text;
    // An empty list means that the message must raise nothing.
    std::vector<SeenEvent> expected;  // atMs is filled in by the test
};

class Dispatcher : public testing::ChannelFixture<GameServerConnector>, public ::testing::WithParamInterface<Routed> {};

TEST_P(Dispatcher, RaisesTheEventOfTheLocalName) {
    open();
    // Drops SocketConnected and SocketOpen, which open() has raised, so that the whole list can be
    // compared below.
    events.clear();
    deliver(GetParam().text);

    std::vector<SeenEvent> expected = GetParam().expected;
    for (auto& event : expected) {
        // The time is part of the comparison but is not known when the table is written, so it is
        // taken from the clock after delivery. This holds as long as the event is raised at the
        // clock time at which deliver() returns.
        event.atMs = scheduler.nowMs();
    }
    EXPECT_EQ(events, expected);
}

// The third value of an event is the local name, a colon and the element's text, so an empty
// element gives "canceled:" and a prefixed one loses its "s:". A command raises Winner only if it
// has a broadcastBet child, and a game element raises nothing here because it goes to a hook.
INSTANTIATE_TEST_SUITE_P(
    Messages, Dispatcher,
    ::testing::Values(
        Routed{"Table", "<table>Roulette 7</table>", {{"TableName", 0, "table:Roulette 7"}}},
        Routed{"WheelError", "<wheelerror>ball</wheelerror>", {{"ErrorState", 0, "wheelerror:ball"}}},
        Routed{"GameTimer", "<gametimer>30</gametimer>", {{"StartTimer", 0, "gametimer:30"}}},
        Routed{"GameResult", "<gameresult id=\"9\">17 red</gameresult>", {{"ShowResult", 0, "gameresult:17 red"}}},
        Routed{"Canceled", "<canceled id=\"9\"/>", {{"GameCancelled", 0, "canceled:"}}},
        Routed{"Prefixed", "<s:gameresult xmlns:s=\"urn:x\">5</s:gameresult>", {{"ShowResult", 0, "gameresult:5"}}},
        Routed{"Winner", "<command><broadcastBet win=\"5\"/></command>", {{"Winner", 0, "command:"}}},
        Routed{"CommandWithoutBroadcast", "<command><other/></command>", {}},
        Routed{"Response", "<response status=\"ok\"/>", {}}, Routed{"Unknown", "<weather>rain</weather>", {}},
        Routed{"CaseMatters", "<GameResult>5</GameResult>", {}}, Routed{"GameInBase", "<game id=\"1\">100</game>", {}}),
    [](const ::testing::TestParamInfo<Routed>& param) { return param.param.name; });

TEST_F(SubscribeFlow, DealerNameIsKeptInUpperCase) {
    open();
    events.clear();
    deliver("<dealer>Anna Maria</dealer>");

    EXPECT_EQ(channel.dealerName(), "ANNA MARIA");
    EXPECT_THAT(eventTypes(), ElementsAre("UpdateDealer"));
}

TEST_F(SubscribeFlow, AnElementArgumentOutlivesItsProcessing) {
    open();
    std::optional<XmlMessage> kept;
    // Copies the message out of the event, so the check below runs on the copy long after the
    // dispatch has ended. If the copy merely pointed into a document freed after processing, its
    // text and id would be gone by then.
    channel.addEventListener(events::kShowResult,
                             [&kept](const EventParams& event) { kept = event.argAs<XmlMessage>(); });
    deliver("<gameresult id=\"31\">17 red</gameresult>");
    scheduler.advance(3000);

    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->text(), "17 red");
    EXPECT_EQ(kept->attribute("id"), "31");
}

// Every hook of the live games is reached by its own message name, and by nothing else.
class HookRecorder : public GameServerConnector {
public:
    using GameServerConnector::GameServerConnector;
    // One entry per hook call, in call order, written as hook name, colon and message text.
    std::vector<std::string> calls;

protected:
    // Keeping the text as well as the hook name proves that the hook got the delivered message and
    // not some other one.
    void record(const char* hook, const XmlMessage& message) {
        calls.push_back(std::string(hook) + ":" + message.text());
    }
    void processGame(const XmlMessage& m) override { record("processGame", m); }
    void processBet(const XmlMessage& m) override { record("processBet", m); }
    void processCardInc(const XmlMessage& m) override { record("processCardInc", m); }
    void processCard(const XmlMessage& m) override { record("processCard", m); }
    void processCardMove(const XmlMessage& m) override { record("processCardMove", m); }
    void processDecision(const XmlMessage& m) override { record("processDecision", m); }
    void processDecisionInc(const XmlMessage& m) override { record("processDecisionInc", m); }
    void processInsurance(const XmlMessage& m) override { record("processInsurance", m); }
    void processGameState(const XmlMessage& m) override { record("processGameState", m); }
    void processGameTimer(const XmlMessage& m) override { record("processGameTimer", m); }
    void processInsuranceTimer(const XmlMessage& m) override { record("processInsuranceTimer", m); }
    void processSeat(const XmlMessage& m) override { record("processSeat", m); }
    void processBJResult(const XmlMessage& m) override { record("processBJResult", m); }
    void processBaccaratPairResult(const XmlMessage& m) override { record("processBaccaratPairResult", m); }
    void processScorecard(const XmlMessage& m) override { record("processScorecard", m); }
    void kickOutUser(const XmlMessage& m) override { record("kickOutUser", m); }
};

struct HookCase {
    const char* element;
    const char* hook;
};

class Hooks : public testing::ChannelFixture<HookRecorder>, public ::testing::WithParamInterface<HookCase> {};

TEST_P(Hooks, MessageReachesItsHookOnly) {
    open();
    events.clear();
    const std::string name = GetParam().element;
    deliver("<" + name + " id=\"1\">x</" + name + ">");

    // ElementsAre fixes the whole list, so a message that also fell through to a second hook, or
    // reached the right one twice, would fail.
    EXPECT_THAT(channel.calls, ElementsAre(std::string(GetParam().hook) + ":x"));
    EXPECT_THAT(events, IsEmpty());
}

// Element and hook names often differ, as with "insured", "offertimer" and "handresult". Note that
// "timer" reaches processGameTimer, while the similar "gametimer" raises the StartTimer event
// instead.
INSTANTIATE_TEST_SUITE_P(
    Names, Hooks,
    ::testing::Values(HookCase{"seat", "processSeat"}, HookCase{"bet", "processBet"}, HookCase{"game", "processGame"},
                      HookCase{"cardinc", "processCardInc"}, HookCase{"card", "processCard"},
                      HookCase{"cardmove", "processCardMove"}, HookCase{"decision", "processDecision"},
                      HookCase{"decisioninc", "processDecisionInc"}, HookCase{"insured", "processInsurance"},
                      HookCase{"gamestate", "processGameState"}, HookCase{"timer", "processGameTimer"},
                      HookCase{"offertimer", "processInsuranceTimer"},
                      HookCase{"pairresult", "processBaccaratPairResult"}, HookCase{"scorecard", "processScorecard"},
                      HookCase{"handresult", "processBJResult"}, HookCase{"kickout", "kickOutUser"}),
    [](const ::testing::TestParamInfo<HookCase>& param) { return std::string(param.param.element); });

}  // namespace
}  // namespace roulette

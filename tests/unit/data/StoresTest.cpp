/*
 * Checks how three singleton stores answer property reads from XML documents, and how the balance
 * store passes its document on to a messenger. The State and TableConfig cases share one table of
 * names and expected values, loaded once for the suite. The Balance cases run on a fixture that
 * records sends and holds their outcome back until the virtual clock runs. So a case sets the
 * outcome first, then loads a document, then runs the clock, and only after that looks at the
 * trace. Since the stores outlive a test, a FreshProcess object or its reset brackets the cases.
 */
#include "app/FreshProcess.h"
#include "platform/testing/RecordingMessenger.h"
#include "platform/testing/VirtualScheduler.h"
#include "stores/Balance.h"
#include "stores/State.h"
#include "stores/TableConfig.h"
#include "utilities/GlobalConfig.h"

#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <stdexcept>

namespace roulette {
namespace {

// A malformed literal is reported through EXPECT, because ASSERT cannot be used in a function that
// returns a value. The caller still gets a document and the test goes on.
pugi::xml_document parse(const char* text) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text)) << text;
    return doc;
}

struct ReadCase {
    const char* name;
    const char* text;
    double number;  // NAN: not a number
};

// Both documents answer the same names with the same values, so one ReadCase can be run against
// either store. The cases only read, which is why one load per suite is enough.
class StoreReading : public testing::TestWithParam<ReadCase> {
protected:
    static void SetUpTestSuite() {
        State::getInstance().xml(
            parse("<state><table>Roulette 1</table><spaced> 12.5 </spaced><empty/><word>abc</word><neg>-2</neg>"
                  "<mixed>12abc</mixed><outer><nested>5</nested></outer><cdata><![CDATA[7]]></cdata></state>"));
        // The attribute "nested" sits on a gameconfig-param inside outer, not directly under the
        // root, and the table expects it to read as missing. The same name on a child element of
        // the first gameconfig-param must not count either.
        TableConfig::getInstance().xml(
            parse("<tc><gameconfig-param table=\"Roulette 1\" spaced=\" 12.5 \" empty=\"\" word=\"abc\" neg=\"-2\""
                  " mixed=\"12abc\" cdata=\"7\"><nested x=\"1\"/></gameconfig-param>"
                  "<outer><gameconfig-param nested=\"5\"/></outer></tc>"));
    }
    static void TearDownTestSuite() { FreshProcess::reset(); }
};

// NaN compares unequal to itself, so EXPECT_EQ would fail even on a correct result. A NAN in the
// table therefore selects a separate branch.
void expectNumber(double actual, double expected, const char* name) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << name;
        EXPECT_FALSE(actual > 0 || actual < 0 || actual == 0) << name;  // fails every comparison
    } else {
        EXPECT_EQ(actual, expected) << name;
    }
}

TEST_P(StoreReading, StateReadsDirectChildren) {
    const auto& c = GetParam();
    EXPECT_EQ(State::getInstance().getProperty(c.name), c.text);
    expectNumber(State::getInstance().getPropertyAsNumber(c.name), c.number, c.name);
}

TEST_P(StoreReading, TableConfigReadsAttributesOfGameconfigParam) {
    const auto& c = GetParam();
    EXPECT_EQ(TableConfig::getInstance().getProperty(c.name), c.text);
    expectNumber(TableConfig::getInstance().getPropertyAsNumber(c.name), c.number, c.name);
}

// Text comes back untouched while the number ignores outer blanks: " 12.5 " keeps its spaces as
// text and reads as 12.5. Trailing letters spoil the whole number, so "12abc" is NaN and not 12.
// Empty and missing both give 0, which makes them indistinguishable by number.
INSTANTIATE_TEST_SUITE_P(Rules, StoreReading,
                         testing::Values(ReadCase{"table", "Roulette 1", NAN}, ReadCase{"spaced", " 12.5 ", 12.5},
                                         ReadCase{"empty", "", 0}, ReadCase{"missing", "", 0},
                                         ReadCase{"word", "abc", NAN}, ReadCase{"neg", "-2", -2},
                                         ReadCase{"mixed", "12abc", NAN}, ReadCase{"nested", "", 0},
                                         ReadCase{"cdata", "7", 7}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TableConfigStore, MissingLimitReadsAsZero) {
    const FreshProcess fresh;
    TableConfig::getInstance().xml(parse("<tc><gameconfig-param split_bet_min=\"2\"/></tc>"));
    EXPECT_EQ(TableConfig::getInstance().getPropertyAsNumber("straight_bet_min"), 0);
    EXPECT_EQ(TableConfig::getInstance().getPropertyAsNumber("split_bet_min"), 2);
}

// The second document has no chip_amounts. A store that merged documents would still answer
// "1,5,10" here.
TEST(StateStore, ANewDocumentReplacesTheOldOneWhole) {
    const FreshProcess fresh;
    State::getInstance().xml(parse("<s><chip_amounts>1,5,10</chip_amounts></s>"));
    State::getInstance().xml(parse("<s><table>T</table></s>"));
    EXPECT_EQ(State::getInstance().getProperty("chip_amounts"), "");
    EXPECT_EQ(State::getInstance().getProperty("table"), "T");
}

// Member order matters: messenger is built on clock, so clock must be declared before it. The
// store keeps a pointer to messenger after the test body ends, hence the detach in TearDown,
// before the members are destroyed.
class BalanceStore : public testing::Test {
protected:
    void SetUp() override {
        GlobalConfig::TABLE_NAME = "Roulette 1";
        balance.setMessenger(&messenger);
    }
    void TearDown() override { balance.setMessenger(nullptr); }
    // Parses the XML text carried by the latest send, so cases compare what was really sent and
    // not the store's own copy. With no send recorded it fails the test and returns an empty
    // document.
    [[nodiscard]] pugi::xml_document lastBroadcast() const {
        pugi::xml_document doc;
        EXPECT_FALSE(messenger.calls().empty());
        if (!messenger.calls().empty()) {
            const auto& call = messenger.calls().back();
            EXPECT_EQ(call.channel, "balance_broadcast");
            EXPECT_EQ(call.method, "updateBalance");
            EXPECT_EQ(call.args.size(), 1u);
            // The size check above does not stop the function, so at(0) turns an empty argument
            // list into an exception instead of undefined behaviour.
            EXPECT_TRUE(doc.load_string(call.args.at(0).c_str()));
        }
        return doc;
    }

    FreshProcess fresh;
    TraceCapture trace;
    VirtualScheduler clock;
    RecordingMessenger messenger{clock};
    Balance& balance = Balance::getInstance();
};

TEST_F(BalanceStore, StartsEmpty) {
    EXPECT_EQ(balance.getProperty("balance"), "");
    EXPECT_TRUE(messenger.calls().empty());
}

TEST_F(BalanceStore, EveryDocumentGetsTheTableNameAndIsBroadcast) {
    balance.xml(parse("<bal><balance>100</balance><tableName>old</tableName></bal>"));
    EXPECT_EQ(balance.getProperty("tableName"), "Roulette 1");
    EXPECT_EQ(balance.getProperty("balance"), "100");
    ASSERT_EQ(messenger.calls().size(), 1u);
    const auto sent = lastBroadcast();
    EXPECT_STREQ(sent.document_element().child_value("tableName"), "Roulette 1");
    EXPECT_STREQ(sent.document_element().child_value("balance"), "100");
    // One tableName proves that the incoming "old" was overwritten. Appending a second element
    // would pass the child_value check only if it came first.
    EXPECT_EQ(std::distance(sent.document_element().children("tableName").begin(),
                            sent.document_element().children("tableName").end()),
              1);
    // The send is recorded at once, but its report arrives when the clock runs.
    clock.runPending();
    EXPECT_TRUE(trace.contains("[BALANCE] BROADCAST DELIVERED"));
}

TEST_F(BalanceStore, DocumentWithoutBalanceReadsAsEmpty) {
    balance.xml(parse("<bal><currency_code>$</currency_code></bal>"));
    EXPECT_EQ(balance.getProperty("balance"), "");
}

TEST_F(BalanceStore, SessionBalanceBroadcastsButBalanceDoesNot) {
    balance.xml(parse("<bal><balance>100</balance></bal>"));
    balance.setProperty("balance", "90");
    // Still 1, from the load: writing balance changed the value without sending. The
    // session_balance write below makes it 2, and that message carries the 90 written earlier.
    EXPECT_EQ(messenger.calls().size(), 1u);
    EXPECT_EQ(balance.getProperty("balance"), "90");
    balance.setProperty("session_balance", "40");
    ASSERT_EQ(messenger.calls().size(), 2u);
    const auto sent = lastBroadcast();
    EXPECT_STREQ(sent.document_element().child_value("session_balance"), "40");
    EXPECT_STREQ(sent.document_element().child_value("balance"), "90");
    EXPECT_STREQ(sent.document_element().child_value("tableName"), "Roulette 1");
    // The next load replaces what setProperty wrote.
    balance.xml(parse("<bal><balance>80</balance></bal>"));
    EXPECT_EQ(balance.getProperty("session_balance"), "");
    EXPECT_EQ(balance.getProperty("balance"), "80");
}

TEST_F(BalanceStore, SetPropertyBeforeAnyDocumentKeepsTheValue) {
    balance.setProperty("balance", "12");
    EXPECT_EQ(balance.getProperty("balance"), "12");
}

TEST_F(BalanceStore, UndeliveredBroadcastIsOnlyTracedAndTheDocumentKept) {
    messenger.setOutcome(false, "no listener");
    balance.xml(parse("<bal><balance>5</balance></bal>"));
    clock.runPending();
    EXPECT_TRUE(trace.contains("[BALANCE] BROADCAST NOT DELIVERED: no listener"));
    EXPECT_EQ(balance.getProperty("balance"), "5");
}

// Three failed sends leave one line. The delivered one rearms the trace, so the next failure adds
// a second line and the count ends at 2.
TEST_F(BalanceStore, BroadcastsNobodyHearsAreTracedOnceUntilOneArrives) {
    const auto undelivered = [this] {
        return std::count(trace.lines.begin(), trace.lines.end(), "[BALANCE] BROADCAST NOT DELIVERED: no listener");
    };
    messenger.setOutcome(false, "no listener");
    for (int i = 0; i < 3; ++i) {
        balance.xml(parse("<bal><balance>5</balance></bal>"));
        clock.runPending();
    }
    EXPECT_EQ(undelivered(), 1);
    messenger.setOutcome(true, "");
    balance.xml(parse("<bal><balance>6</balance></bal>"));
    clock.runPending();
    messenger.setOutcome(false, "no listener");
    balance.xml(parse("<bal><balance>7</balance></bal>"));
    clock.runPending();
    EXPECT_EQ(undelivered(), 2);  // a listener that went away is told again
}

// Fails inside send itself, unlike setOutcome(false, ...), which fails later through the report.
class ThrowingMessenger : public LocalMessenger {
public:
    void send(const std::string&, const std::string&, const std::vector<std::string>&, Report) override {
        throw std::invalid_argument("argument error");
    }
};

// Both paths that broadcast, a load and a session_balance write, must survive the exception, and
// the document must already be in place when the send fails.
TEST_F(BalanceStore, ASendThatThrowsIsSwallowed) {
    ThrowingMessenger throwing;
    balance.setMessenger(&throwing);
    EXPECT_NO_THROW(balance.xml(parse("<bal><balance>5</balance></bal>")));
    EXPECT_NO_THROW(balance.setProperty("session_balance", "1"));
    EXPECT_EQ(balance.getProperty("balance"), "5");
    EXPECT_TRUE(trace.contains("[BALANCE] BROADCAST FAILED: argument error"));
}

}  // namespace
}  // namespace roulette

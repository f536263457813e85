/*
 * Drives the Observer and compares the JSON lines it writes, first through a sink that collects
 * them in memory, then through a real file. Each line carries the virtual clock's time, so whole
 * lines can be compared as text. The Observer is one shared instance and also follows changes of
 * GameState, so a test has to open it, act and close it again. The last test covers JsonLine,
 * which builds such a line from keys and values.
 */
#include "app/Observer.h"

#include "app/FreshProcess.h"
#include "app/JsonLine.h"
#include "games/GameState.h"
#include "platform/testing/VirtualScheduler.h"
#include "utilities/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace roulette {
namespace {

class ObserverTest : public testing::Test {
protected:
    ObserverTest() {
        // Set before the sink opens, because the observation starts from the state it finds then.
        GameState::state(GameState::MOBILE_STARTUP);
        // Opening writes nothing yet: the line with the starting state comes just ahead of the
        // first other event.
        Observer::getInstance().openSink([this](const std::string& line) { lines.push_back(line); }, clock);
    }
    // The shared Observer outlives the fixture, while the sink writes to lines and the time comes
    // from clock; closing here ends both uses before the members are destroyed.
    ~ObserverTest() override { Observer::getInstance().close(); }

    FreshProcess fresh;
    VirtualScheduler clock;
    std::vector<std::string> lines;
};

// The first line states the code the observation started in; a change is written when it happens.
TEST_F(ObserverTest, EveryLineCarriesTimeAndEventAndAStateChangeIsWrittenAtOnce) {
    clock.advance(1500);
    // The sink was opened at time 0, yet the state line is stamped 1500, since it is written
    // together with this event.
    Observer::getInstance().laidOut(480, 800, {});
    clock.advance(20);
    GameState::state(GameState::BETS_OPEN);
    EXPECT_EQ(lines.size(), 3u) << "the change waits for no other line";
    clock.advance(5);
    Observer::getInstance().popup("error", "Error (7002: 815)", "No \"connection\"");
    Observer::getInstance().popupClosed();
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"j({"t":1500,"event":"state","code":101,"name":"MOBILE_STARTUP"})j",
            R"j({"t":1500,"event":"laid_out","stage":{"w":480,"h":800},"panels":[]})j",
            R"j({"t":1520,"event":"state","code":2,"name":"BETS_OPEN"})j",
            R"j({"t":1525,"event":"popup","kind":"error","title":"Error (7002: 815)","message":"No \"connection\""})j",
            R"j({"t":1525,"event":"popup_closed"})j",
        }));
}

// Four calls give three lines, since the repeated BETS_OPEN is dropped. Going back to BETS_OPEN
// later counts as a change, because only the latest code is compared. The change comes before any
// other event, so no line for MOBILE_STARTUP appears.
TEST_F(ObserverTest, EveryChangeOfTheStateIsOneLineAndTheSameCodeAgainIsNone) {
    GameState::state(GameState::BETS_OPEN);
    GameState::state(GameState::BETS_OPEN);
    GameState::state(GameState::BETS_CLOSING);
    GameState::state(GameState::BETS_OPEN);
    Observer::getInstance().laidOut(768, 1024, {});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"j({"t":0,"event":"state","code":2,"name":"BETS_OPEN"})j",
                         R"j({"t":0,"event":"state","code":5,"name":"BETS_CLOSING"})j",
                         R"j({"t":0,"event":"state","code":2,"name":"BETS_OPEN"})j",
                         R"j({"t":0,"event":"laid_out","stage":{"w":768,"h":1024},"panels":[]})j",
                     }));
}

TEST_F(ObserverTest, TheLaidOutScreenListsEachPanelWithItsAreaScaleAndVisibility) {
    Observer::getInstance().laidOut(480, 800,
                                    {{"chipsMC", 4, 644.5, 472, 68.25, 1.5, true}, {"popupMC", 0, 0, 0, 0, 1, false}});
    ASSERT_EQ(lines.size(), 2u);
    // Whole numbers are written without a decimal point, fractions as they are, and the panels
    // keep the order in which they were given.
    EXPECT_EQ(lines[1], R"j({"t":0,"event":"laid_out","stage":{"w":480,"h":800},"panels":[)j"
                        R"j({"name":"chipsMC","x":4,"y":644.5,"w":472,"h":68.25,"scale":1.5,"visible":true},)j"
                        R"j({"name":"popupMC","x":0,"y":0,"w":0,"h":0,"scale":1,"visible":false}]})j");
}

TEST_F(ObserverTest, StatusAndReadoutsAreWrittenOnlyWhenTheyChange) {
    Observer& observer = Observer::getInstance();
    observer.status("PLACE YOUR BETS", true);
    observer.status("PLACE YOUR BETS", true);
    // The text is the same but the visibility differs, and either one makes a new line.
    observer.status("PLACE YOUR BETS", false);
    observer.readouts("100", "0", "815");
    observer.readouts("100", "0", "815");
    // Balance and bet change while the game number does not; the line still carries all three.
    observer.readouts("95", "5", "815");
    GameState::state(GameState::MOBILE_STARTUP);  // the code it already has
    ASSERT_EQ(lines.size(), 5u);                  // the state line, two statuses, two readouts
    EXPECT_EQ(lines[2], R"j({"t":0,"event":"status","text":"PLACE YOUR BETS","visible":false})j");
    EXPECT_EQ(lines[4], R"j({"t":0,"event":"readouts","balance":"95","bet":"5","game":"815"})j");
}

TEST_F(ObserverTest, SecretsNeverReachTheLines) {
    // No secret is registered in this test, so the session id has to be recognised from the text
    // itself.
    Observer::getInstance().popup("error", "x", "https://casino.test/launch?JSESSIONID=abc123&game=1");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().find("abc123"), std::string::npos) << lines.back();
}

// A secret of digits that happens to stand inside a number of a line leaves the number whole, so
// the line stays JSON; in a text it is blanked as anywhere.
TEST_F(ObserverTest, ASecretOfDigitsIsBlankedInTextsAndLeavesNumbersWhole) {
    // The digits also occur in the x value below. Blanking them there would give 191.***, which is
    // not a JSON number.
    Debug::addSecret("803278");
    Observer::getInstance().laidOut(480, 800, {{"taskBarMC.betMC.value", 191.803278, 764, 10, 20, 1, true}});
    Observer::getInstance().popup("error", "code 803278", "x");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(R"j("x":191.803278,)j"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], R"j({"t":0,"event":"popup","kind":"error","title":"code ***","message":"x"})j");
}

TEST(ObserverFile, WritesOneFlushedLinePerEventAndNothingWhenClosed) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "observer-test.jsonl";
    VirtualScheduler clock;
    Observer& observer = Observer::getInstance();
    observer.result(17);  // not open: nothing
    // Set before the file is opened, so this is the state that the first line reports.
    GameState::state(GameState::BETS_OPEN);
    ASSERT_TRUE(observer.open(path.string(), clock));
    // The first event after opening, so two lines are written: the state, then the result.
    observer.result(17);
    {
        // A second handle sees the lines only if they were flushed, which lets another program
        // follow the file as it grows.
        std::ifstream in(path);  // readable while the file is still open
        std::string first;
        std::string second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(first, R"j({"t":0,"event":"state","code":2,"name":"BETS_OPEN"})j");
        EXPECT_EQ(second, R"j({"t":0,"event":"result","number":17})j");
    }
    observer.close();
    // Both ways to cause a line are tried after closing, a direct call and a change of state; the
    // count must stay at 2.
    observer.winnings("10");
    GameState::state(GameState::INITIALISING);
    {
        std::ifstream in(path);
        std::string line;
        int count = 0;
        while (std::getline(in, line)) {
            ++count;
        }
        EXPECT_EQ(count, 2) << "nothing is written once closed";
    }
    // A file that cannot be created is reported by the return value.
    EXPECT_FALSE(observer.open("/nonexistent-dir/x.jsonl", clock));
    std::filesystem::remove(path);
}

TEST(JsonLine, EscapesControlCharactersAndKeepsUtf8) {
    JsonLine line;
    line.add("text", "a\"b\\c\nd\te\x01 \xE2\x82\xAC").add("n", 2.5).add("nan", std::nan("")).add("on", true);
    EXPECT_EQ(line.text(), "{\"text\":\"a\\\"b\\\\c\\nd\\te\\u0001 \xE2\x82\xAC\",\"n\":2.5,\"nan\":null,\"on\":true}");
}

}  // namespace
}  // namespace roulette

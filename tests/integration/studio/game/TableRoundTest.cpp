/*
 * Runs a table on virtual time and checks what it announces, when, and in which phase. The
 * scheduler holds the time, and runUntil moves it from one due step to the next, which lets the
 * round change phase and emit its signals. A Recorder connected to those signals notes each one
 * with the state of the round at that moment, and the tests then read its lists. start() opens the
 * first game at once, so the Recorder is connected before it.
 */
#include "game/TableRound.h"

#include "platform/testing/VirtualScheduler.h"
#include "support/QtMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace roulette::studio {
namespace {

// What the round announced, in order, with the phase and betting flag seen by each handler
// and the table's time.
struct Recorder {
    struct Entry {
        std::string signal;
        QString gameId;
        // Stays -1 for signals that carry no number; only "result" sets it.
        int number = -1;
        TableRound::Phase phase;
        bool bettingOpen;
        qint64 atMs;
    };

    // The handlers keep `this` and have no receiver object that would disconnect them. The
    // Recorder must therefore stay where it was built, and the round must not signal once it is
    // gone.
    Recorder(TableRound& round, const Scheduler& clock) {
        // Connections to a lambda without a receiver run inside the emit, so phase() and
        // bettingOpen() are read while the round is announcing, not afterwards.
        const auto add = [this, &round, &clock](const char* name, const QString& id, int number) {
            entries.push_back({name, id, number, round.phase(), round.bettingOpen(), clock.nowMs()});
        };
        QObject::connect(&round, &TableRound::roundStarted, [add](const QString& id) { add("started", id, -1); });
        QObject::connect(&round, &TableRound::bettingClosingSoon, [add](const QString& id) { add("soon", id, -1); });
        QObject::connect(&round, &TableRound::bettingClosed, [add](const QString& id) { add("closed", id, -1); });
        QObject::connect(&round, &TableRound::resultDrawn, [add](const QString& id, int n) { add("result", id, n); });
        QObject::connect(&round, &TableRound::gameCancelled, [add](const QString& id) { add("cancelled", id, -1); });
        // Kept out of `entries` so that a full game is four entries there, which the tests rely on
        // when they index by game.
        QObject::connect(&round, &TableRound::outcomeKnown,
                         [this, &clock](const QString& id, int number, Milliseconds until) {
                             known.push_back({id, number, until, clock.nowMs()});
                         });
    }

    [[nodiscard]] int count(const std::string& signal) const {
        int n = 0;
        for (const auto& entry : entries) {
            n += entry.signal == signal ? 1 : 0;
        }
        return n;
    }
    // In the order they came; an id that was never announced gives an empty list.
    [[nodiscard]] std::vector<std::string> signalsOf(const QString& gameId) const {
        std::vector<std::string> names;
        for (const auto& entry : entries) {
            if (entry.gameId == gameId) {
                names.push_back(entry.signal);
            }
        }
        return names;
    }
    [[nodiscard]] std::vector<int> results() const {
        std::vector<int> numbers;
        for (const auto& entry : entries) {
            if (entry.signal == "result") {
                numbers.push_back(entry.number);
            }
        }
        return numbers;
    }

    // The outcomes told ahead, apart from the announcements.
    struct Known {
        QString gameId;
        int number;
        // The time left as the round told it; added to `atMs` it gives the moment of the
        // announcement.
        Milliseconds untilAnnounced;
        qint64 atMs;
    };

    std::vector<Entry> entries;
    std::vector<Known> known;
};

// At 5 ms per second one game lasts (11 + 1 + 2) * 5 = 70 ms of table time.
constexpr TableRound::Timing kShort{11, 1, 2, 0.0};
constexpr int kMsPerSecond = 5;

// A table on virtual time with what it announces recorded.
class StudioTableRound : public testing::Test {
protected:
    // Moves the table's time from one due phase change to the next until `done` holds; false
    // when it does not within an hour of table time.
    [[nodiscard]] bool runUntil(const std::function<bool()>& done) {
        const std::int64_t limit = clock.nowMs() + 3'600'000;
        // Tested before any move, so a condition that already holds costs no time, and the clock
        // stops at the very step that fulfils it.
        while (!done()) {
            const std::int64_t next = clock.nextDueMs();
            // A negative value means nothing is scheduled, so waiting longer cannot help. The
            // limit ends the loop for a round that keeps playing without ever meeting the
            // condition.
            if (next < 0 || next > limit) {
                return false;
            }
            // advance takes a span and not a point in time, hence the difference.
            clock.advance(next - clock.nowMs());
        }
        return true;
    }

    // New for each test, and as a fixture member it outlives the round and the recorder built in
    // the test body.
    VirtualScheduler clock;
};

TEST_F(StudioTableRound, GamesRunInOrderWithGrowingIds) {
    TableRound round(clock, kShort, 42);
    round.setMillisecondsPerSecond(kMsPerSecond);
    Recorder recorder(round, clock);
    EXPECT_EQ(round.phase(), TableRound::Phase::Idle);
    EXPECT_TRUE(round.gameId().isEmpty());

    round.start();
    round.start();  // a second start does nothing
    ASSERT_TRUE(runUntil([&] { return recorder.count("started") == 3; }));

    const auto& e = recorder.entries;
    // Two full games of four entries and the start of the third make 9, so the second game begins
    // at entry 4.
    ASSERT_GE(e.size(), 9u);
    const QString first = e[0].gameId;
    const QString second = e[4].gameId;
    EXPECT_EQ(recorder.signalsOf(first), (std::vector<std::string>{"started", "soon", "closed", "result"}));
    EXPECT_EQ(recorder.signalsOf(second), (std::vector<std::string>{"started", "soon", "closed", "result"}));
    EXPECT_GT(second.toLongLong(), first.toLongLong());
    EXPECT_EQ(recorder.results(), (std::vector<int>{1, 26}));  // seed 42

    // Handlers already see the phase the signal announces.
    EXPECT_EQ(e[0].phase, TableRound::Phase::Betting);
    EXPECT_TRUE(e[0].bettingOpen);
    // "Closing soon" is only a warning: bets are still taken until "closed".
    EXPECT_TRUE(e[1].bettingOpen);
    EXPECT_EQ(e[2].phase, TableRound::Phase::Spinning);
    EXPECT_FALSE(e[2].bettingOpen);
    EXPECT_EQ(e[3].phase, TableRound::Phase::Result);

    // Bets close when the server's time runs out; "closing soon" 5 s before that; the result
    // after the spin, and the next game after the pause.
    EXPECT_EQ(e[2].atMs - e[0].atMs, 11 * kMsPerSecond);
    // 11 - 5 = 6 s. In table time a game starting at 0 warns at 30 ms, closes at 55, gives its
    // result at 60 and is followed by the next at 70.
    EXPECT_EQ(e[1].atMs - e[0].atMs, 6 * kMsPerSecond);
    EXPECT_EQ(e[3].atMs - e[2].atMs, 1 * kMsPerSecond);
    // The full pause, that is the Result and Pause phases together.
    EXPECT_EQ(e[4].atMs - e[3].atMs, 2 * kMsPerSecond);
}

TEST_F(StudioTableRound, NumbersCountGamesAndThePhaseIsNamed) {
    TableRound round(clock, kShort, 1);
    round.setMillisecondsPerSecond(kMsPerSecond);
    Recorder recorder(round, clock);
    EXPECT_EQ(round.phaseName(), "Idle");
    round.start();
    // No time has to pass: start() itself enters the betting phase.
    EXPECT_EQ(round.phaseName(), "Betting");
    EXPECT_EQ(round.gameNumber(), "1");
    ASSERT_TRUE(runUntil([&] { return round.phase() == TableRound::Phase::Pause; }));
    EXPECT_EQ(round.phaseName(), "Pause");
    EXPECT_EQ(round.gameId(), recorder.entries[0].gameId);  // still the last game between games
    ASSERT_TRUE(runUntil([&] { return recorder.count("started") == 2; }));
    EXPECT_EQ(round.gameNumber(), "2");
}

TEST_F(StudioTableRound, ScriptedResultsComeBeforeTheDraw) {
    TableRound round(clock, kShort, 42);
    round.setMillisecondsPerSecond(kMsPerSecond);
    Recorder recorder(round, clock);
    {
        // The scope covers the queueing alone, so a warning during the games that follow still
        // fails the test. 37 and -2 give one warning each.
        test::ExpectedQtWarning outOfRange("out of range");
        round.queueResults({17, 37, 0, -2});
        EXPECT_EQ(outOfRange.seen(), 2);
    }
    round.start();
    ASSERT_TRUE(runUntil([&] { return recorder.results().size() == 3; }));
    // The two bad numbers are dropped without taking a game's place, and the third game gets the
    // first number of seed 42.
    EXPECT_EQ(recorder.results(), (std::vector<int>{17, 0, 1}));
}

TEST_F(StudioTableRound, CancelEndsTheGameUnderWayAndTheNextOneFollows) {
    TableRound round(clock, kShort, 42);
    round.setMillisecondsPerSecond(kMsPerSecond);
    Recorder recorder(round, clock);
    round.cancelCurrentGame();  // no game yet
    EXPECT_EQ(round.phase(), TableRound::Phase::Idle);

    round.start();
    // Read before the cancel and kept, because gameId() moves on once the next game starts.
    const QString first = round.gameId();
    round.cancelCurrentGame();
    EXPECT_EQ(round.phase(), TableRound::Phase::Cancelled);
    EXPECT_FALSE(round.bettingOpen());
    round.cancelCurrentGame();  // already ended: nothing more
    ASSERT_TRUE(runUntil([&] { return recorder.count("started") == 2; }));
    EXPECT_EQ(recorder.signalsOf(first), (std::vector<std::string>{"started", "cancelled"}));

    // Cancelled while spinning: bets had closed, no result follows.
    const QString second = round.gameId();
    // Stopping in the spin means "soon" and "closed" are already recorded, while the result is
    // still to come.
    ASSERT_TRUE(runUntil([&] { return round.phase() == TableRound::Phase::Spinning; }));
    round.cancelCurrentGame();
    ASSERT_TRUE(runUntil([&] { return round.phase() == TableRound::Phase::Pause; }));
    round.cancelCurrentGame();  // between games: nothing
    ASSERT_TRUE(runUntil([&] { return recorder.count("started") == 3; }));
    EXPECT_EQ(recorder.signalsOf(second), (std::vector<std::string>{"started", "soon", "closed", "cancelled"}));
    // The cancelled games drew no number: the seeded sequence starts with the third game.
    ASSERT_TRUE(runUntil([&] { return recorder.results().size() == 1; }));
    EXPECT_EQ(recorder.results(), (std::vector<int>{1}));
}

TEST_F(StudioTableRound, CancelRateOneCancelsEveryGameWithoutAScriptedResult) {
    TableRound round(clock, {11, 1, 2, 1.0}, 42);
    round.setMillisecondsPerSecond(kMsPerSecond);
    Recorder recorder(round, clock);
    // A scripted number wins over the cancel rate: the first game ends with 5, and the second,
    // with nothing queued, is cancelled.
    round.queueResults({5});
    round.start();
    ASSERT_TRUE(runUntil([&] { return recorder.count("started") == 3; }));
    EXPECT_EQ(recorder.results(), (std::vector<int>{5}));
    EXPECT_EQ(recorder.count("cancelled"), 1);
    // Entries 0 to 3 belong to the first game, so entry 4 is the start of the second.
    EXPECT_EQ(recorder.signalsOf(recorder.entries[4].gameId),
              (std::vector<std::string>{"started", "soon", "closed", "cancelled"}));
}

// The outcome is drawn `notice` before the end of the spin (at its start when the spin is
// shorter), and the announcements keep their times and numbers.
struct NoticeCase {
    int noticeMs;
    int knownAfterClosedMs;
    int untilAnnouncedMs;
};

// GoogleTest finds this through the argument's namespace and uses it in messages in place of the
// raw bytes, so it must stay beside NoticeCase.
void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << "notice " << c.noticeMs << " ms";
}

// The base fixture is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StudioTableRoundNotice : public StudioTableRound, public testing::WithParamInterface<NoticeCase> {};

TEST_P(StudioTableRoundNotice, OutcomeIsKnownAheadAndTheRoundKeepsItsTimes) {
    // The notice is in plain milliseconds and is not scaled with the seconds. A spin of 5 ms would
    // be shorter than the 30 ms case, which has to fall inside the spin.
    constexpr int kSlowSecond = 100;  // spin 100 ms
    TableRound round(clock, kShort, 42);
    round.setMillisecondsPerSecond(kSlowSecond);
    round.setOutcomeNotice(Milliseconds(GetParam().noticeMs));
    Recorder recorder(round, clock);
    round.start();
    ASSERT_TRUE(runUntil([&] { return recorder.results().size() == 2; }));

    EXPECT_EQ(recorder.results(), (std::vector<int>{1, 26}));  // seed 42, as without a notice
    ASSERT_EQ(recorder.known.size(), 2u);
    const auto& e = recorder.entries;
    // With four entries a game, "closed" is at offset 2 and "result" at 3: entries 2 and 3, then 6
    // and 7. The ASSERTs below confirm this before the times are compared.
    for (std::size_t game = 0; game < 2; ++game) {
        const auto& closed = e[game * 4 + 2];
        const auto& result = e[game * 4 + 3];
        const auto& known = recorder.known[game];
        ASSERT_EQ(closed.signal, "closed");
        ASSERT_EQ(result.signal, "result");
        EXPECT_EQ(result.atMs - closed.atMs, 1 * kSlowSecond);
        EXPECT_EQ(known.gameId, result.gameId);
        EXPECT_EQ(known.number, result.number);
        EXPECT_EQ(known.atMs - closed.atMs, GetParam().knownAfterClosedMs);
        EXPECT_EQ(known.untilAnnounced, Milliseconds(GetParam().untilAnnouncedMs));
    }
}

// The last two values add up to the spin of 100 ms: 100 + 0, 70 + 30 and 0 + 100. A notice of 500
// ms is cut to the whole spin.
INSTANTIATE_TEST_SUITE_P(Notices, StudioTableRoundNotice,
                         testing::Values(NoticeCase{0, 100, 0}, NoticeCase{30, 70, 30}, NoticeCase{500, 0, 100}));

TEST_F(StudioTableRound, ScriptedNumberDrawnAheadForACancelledGameGoesToTheNext) {
    TableRound round(clock, kShort, 42);
    round.setMillisecondsPerSecond(kMsPerSecond);
    // Far longer than the 5 ms spin, so the number is drawn as soon as betting closes.
    round.setOutcomeNotice(Milliseconds(1000));
    Recorder recorder(round, clock);
    round.queueResults({17});
    round.start();
    ASSERT_TRUE(runUntil([&] { return !recorder.known.empty(); }));
    EXPECT_EQ(recorder.known[0].number, 17);
    // runUntil stopped at the step that made the outcome known, so this cancel falls between the
    // draw and its announcement. The 17 must go back in the queue, or the next game would give 1.
    round.cancelCurrentGame();
    ASSERT_TRUE(runUntil([&] { return recorder.results().size() == 1; }));
    EXPECT_EQ(recorder.results(), (std::vector<int>{17}));
    EXPECT_EQ(recorder.count("cancelled"), 1);
}

TEST_F(StudioTableRound, TimingOutsideItsRangeIsClamped) {
    // Must exist before the round, since the warning comes from the constructor. One warning
    // covers all four adjusted values.
    test::ExpectedQtWarning adjusted("timing adjusted");
    TableRound round(clock, {10, 0, 0, 2.0}, std::nullopt);
    EXPECT_EQ(adjusted.seen(), 1);
    EXPECT_EQ(round.timing().bettingSeconds, 11);
    EXPECT_EQ(round.timing().spinSeconds, 1);
    EXPECT_EQ(round.timing().pauseSeconds, 1);
    EXPECT_EQ(round.timing().cancelRate, 1.0);
}

}  // namespace
}  // namespace roulette::studio

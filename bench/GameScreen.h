#pragma once

#include "app/FreshProcess.h"

#include <QPointF>

#include <memory>
#include <string>
#include <vector>

namespace roulette {

class BetSpots;
class Clip;
class StageView;
class TestPlatform;
struct Platform;

namespace bench {

class ScreenShell;

// The whole game screen as a player sees it after choosing free play: the shell on the test
// platform, its start-up documents served by a fake casino (the standard bet-spot data, limits
// of 1 to 500 on every spot, a table maximum of 5000), laid out at design size and run until
// nothing more is due. Resets the client's singletons when made and when destroyed, so screens
// can be built one after another in one process. Traces go nowhere.
class GameScreen {
public:
    GameScreen();
    ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // True when the start-up chain laid the screen out.
    [[nodiscard]] bool laidOut() const;
    [[nodiscard]] StageView& view() const { return *stageView; }
    [[nodiscard]] BetSpots& table() const;

    // Opens betting and puts a one-unit chip on every spot of the main table; the number of
    // spots that took the chip.
    int fillTable();
    // The centre of every bet spot of the main table, in scene coordinates.
    [[nodiscard]] std::vector<QPointF> spotCentres() const;

    // The zoomed table, the other view of every tap.
    [[nodiscard]] BetSpots& zoomedTable() const;
    // The result panel's turning wheel; nullptr before the panel is set up.
    [[nodiscard]] Clip* resultWheel() const;
    [[nodiscard]] TestPlatform& platform() const { return *test; }

    // The game server takes the channel's connection; the game messages below need it.
    void connectChannel();
    // A message of the game server arrives and what it set off at once has run (the socket's
    // processing step included).
    void receive(const std::string& message);
    // Game `number` opens with `seconds` of betting and the zoomed panel has slid in.
    void openGame(int number, int seconds = 20);
    // The countdown of the open game runs to its end and betting closes.
    void closeBetting();
    // The result of the open game arrives; its settlement waits for the video delay.
    void result(int number);

private:
    FreshProcess fresh;
    std::unique_ptr<TestPlatform> test;
    std::unique_ptr<Platform> services;  // outlives the shell, which keeps a reference
    std::unique_ptr<StageView> stageView;
    std::unique_ptr<ScreenShell> shell;
    std::string gameId;
    int secondsOfBetting = 0;
};

}  // namespace bench
}  // namespace roulette

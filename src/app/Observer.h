#pragma once

#include "app/JsonLine.h"
#include "login/StartScreenReport.h"
#include "media/VideoReport.h"
#include "platform/Lifetime.h"
#include "ui/ScreenReport.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

class Scheduler;
struct MissedGames;

// A panel of the laid out screen: its name, the area it draws on the stage (its shown parts
// only, in stage units) and its scale there.
struct PanelArea {
    std::string name;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double scale = 1;
    bool visible = false;
};

// What the player sees, written as JSON lines for tools and tests that follow a running
// client (`--observe FILE`). Every line is one object with "t" (milliseconds on the client's
// clock) and "event", then the event's own members; each line is flushed as it is written,
// so another process can read the file while it grows. Lines pass through the trace's
// redaction, so no secret can reach the file.
//
// A "state" line is written as soon as the game state code changes, and the first line of an
// observation is always a "state" line with the code then current, so a reader knows the
// state of every line that follows.
//
// Events: "state" {code, name}; "status" {text, visible} (only on a change); "popup" {kind,
// title, message}; "popup_closed"; "tip" {text}; "readouts" {balance, bet, game} (only on a
// change); "game_start" {game, id, seconds}; "result" {number, game, shown_ms}; "winnings"
// {amount, game}; "balance" {amount} (every balance answer the client takes, as the casino gave
// it); "channel" {state, attempt} (the game channel's "idle", "connecting", "open", "reconnecting"
// or "given_up" and the reconnect attempt, at every change of either); "game_end" {how, game}; "laid_out" {stage {w,
// h}, panels [{name, x, y, w, h, scale, visible}]} (once, when the game screen is laid out: every panel of the stage in
// stacking order, and the task bar's readouts and their texts, named "taskBarMC.balanceMC",
// "taskBarMC.balanceMC.value" and so on); "filled" (once, when the laid-out screen first
// shows the balance and the recent results the server sent); "video" {status} (every status code of
// the video connection and its stream as it is raised, and "VideoLoaded"); "start_screen"
// {play, version, login, waiting, back, email_error, login_error} (which parts of the start
// screen are visible and its two error lines, at each change); "video_stats" {fps,
// buffer, dframes, mbps, delay} (at every check of the video: frames per second, seconds
// buffered, frames dropped, bytes per second, whole seconds of lag); "summary" {results,
// earlier, games, balance_before, balance_after} (the summary shown after a return: "results"
// the missed numbers in the order played, separated by ",", -1 for a cancelled game; "earlier"
// true when more were missed than the recent results hold; "games" one "id:number:stake:payoff"
// per game with bets taken, separated by ","; not written when nothing was missed); "banner" {name, shown,
// text} (a notice over the screen shown, changed or gone: "connection" while the game channel is
// down, "video" while the live picture is unavailable; "text" its title and lines separated by " | "). "game" is the
// game number, left out when not given; "shown_ms" is the stream time of the picture on screen when the result is
// shown, left out when no video plays. With nothing open, every call does nothing.
class Observer : public ScreenReport, public VideoReport, public StartScreenReport {
public:
    static Observer& getInstance();

    // Starts writing to `path` (truncated) on `clock`'s time; false when the file cannot be
    // opened. The clock must outlive the observation.
    [[nodiscard]] bool open(const std::string& path, const Scheduler& clock);
    // Hands each line to `sink` instead of a file (tests).
    void openSink(std::function<void(const std::string&)> sink, const Scheduler& clock);
    void close();
    [[nodiscard]] bool active() const { return file != nullptr || static_cast<bool>(sink); }

    void record(std::string_view event, JsonLine members = {});

    void status(std::string_view text, bool visible);
    void popup(std::string_view kind, std::string_view title, std::string_view message) override;
    void popupClosed() override;
    void tip(std::string_view text) override;
    void readouts(std::string_view balance, std::string_view bet, std::string_view game);
    void gameStart(std::string_view game, std::string_view id, int seconds);
    void result(int number, std::string_view game = {}, std::optional<std::chrono::milliseconds> shown = std::nullopt);
    // The amount a game paid; `win` false for a return of no more than the stake.
    void winnings(std::string_view amount, std::string_view game = {}, bool win = true);
    void balanceLoaded(std::string_view amount);
    void channel(std::string_view state, int attempt);
    void laidOut(double stageWidth, double stageHeight, const std::vector<PanelArea>& panels);
    void filled() { record("filled"); }
    void video(std::string_view status) override;
    void videoStats(int fps, double buffer, std::int64_t dframes, std::int64_t mbps, std::chrono::seconds delay);
    void gameEnd(std::string_view how, std::string_view game = {});
    void startScreen(const StartScreenView& view) override;
    void summary(const MissedGames& missed);
    void banner(std::string_view name, bool shown, std::string_view text);

    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

private:
    Observer();
    ~Observer() override;
    void write(std::string_view event, const JsonLine& members);
    // Writes a "state" line when `code` differs from the last one written.
    void writeState(int code);

    std::FILE* file = nullptr;
    std::function<void(const std::string&)> sink;
    const Scheduler* clock = nullptr;
    std::optional<int> lastState;
    std::optional<std::string> lastStatus;
    std::optional<std::string> lastReadouts;
    std::optional<std::string> lastChannel;
    Lifetime lifetime;
};

}  // namespace roulette

/*
 * Writes the game's events and screen changes as JSON lines, one per event, to a file or to a
 * sink. The event methods build their members and hand them to record(), which puts a state line
 * first in a new observation; write() then adds the time and the event name, redacts the strings
 * and sends the line. State changes also come straight from GameState. Repeated states, statuses,
 * readouts and channel reports are left out by comparing each with the last one. The scheduler
 * given to open() or openSink() is kept by address and has to live until close().
 */
#include "app/Observer.h"

#include "app/GameStateName.h"
#include "games/GameState.h"
#include "platform/EventParams.h"
#include "platform/Scheduler.h"
#include "tables/MissedGamesSummary.h"
#include "utilities/Debug.h"
#include "utilities/PrivateFile.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace roulette {

Observer& Observer::getInstance() {
    static Observer instance;
    return instance;
}

Observer::Observer() {
    // The state holder is made first, so it outlives this listener's owner.
    GameState::getInstance().addEventListener(
        GameState::kChanged, [this](const EventParams& change) { writeState(change.argAs<int>(0)); }, lifetime.token());
}

Observer::~Observer() {
    close();
}

// The running observation is closed before the new file is tried, so after a failure nothing is
// observed and `clock` stays null.
bool Observer::open(const std::string& path, const Scheduler& scheduler) {
    close();
    file = PrivateFile::open(path, PrivateFile::Mode::Truncate);
    if (file == nullptr) {
        return false;
    }
    clock = &scheduler;
    return true;
}

void Observer::openSink(std::function<void(const std::string&)> lineSink, const Scheduler& scheduler) {
    close();
    sink = std::move(lineSink);
    clock = &scheduler;
}

void Observer::close() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
    sink = nullptr;
    clock = nullptr;
    // Forgetting the last values lets the next observation write its first ones even where they
    // equal the last ones here.
    lastState.reset();
    lastStatus.reset();
    lastReadouts.reset();
    lastChannel.reset();
}

namespace {

// The line with the text of each of its strings redacted and its numbers left whole: a secret of
// digits may stand inside a coordinate by chance, and blanking it there would break the line,
// while nothing this client writes as a number is ever a secret.
std::string redactStrings(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] != '"') {
            out += line[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < line.size() && line[end] != '"') {
            // An escape is stepped over as a pair: in "a\"b" the scan passes a, then the backslash
            // with its quote, then b, and stops at the closing quote.
            end += line[end] == '\\' ? 2 : 1;
        }
        // A backslash as the very last character would carry `end` one past the line.
        end = std::min(end, line.size());
        out += '"';
        out += Debug::redact(line.substr(i + 1, end - i - 1));
        out += '"';
        i = end + 1;
    }
    return out;
}

}  // namespace

// Callers check active() first: without a sink the line goes to `file`, which must then be open.
void Observer::write(std::string_view event, const JsonLine& members) {
    JsonLine line;
    line.add("t", clock != nullptr ? clock->nowMs() : std::int64_t{0});
    line.add("event", event);
    std::string text = line.text();
    const std::string rest = members.text();
    // Two objects are joined into one: {"t":5,"event":"tip"} loses its closing brace, gains a
    // comma and takes {"text":"hi"} from its second character on. An empty object is "{}", two
    // characters, and is passed over, so no comma is left dangling.
    if (rest.size() > 2) {
        text.pop_back();
        text += ',';
        text.append(rest, 1, std::string::npos);
    }
    text = redactStrings(text);
    // A sink takes the line instead of the file, and without the line break.
    if (sink) {
        sink(text);
        return;
    }
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), file);
    // Flushed after each line, so a reader of the file sees it at once and an abrupt end of the
    // program does not lose it.
    std::fflush(file);
}

void Observer::writeState(int code) {
    if (!active()) {
        return;
    }
    // An empty lastState equals no code, so the first state of an observation is written whatever
    // its number.
    if (lastState == code) {
        return;
    }
    lastState = code;
    write("state", JsonLine().add("code", code).add("name", gameStateName(code)));
}

void Observer::record(std::string_view event, JsonLine members) {
    if (!active()) {
        return;
    }
    // Gives a reader the state in which the first event happened. writeState() goes on to write()
    // and not back here, so this does not recurse.
    if (!lastState) {
        writeState(GameState::state());
    }
    write(event, members);
}

void Observer::status(std::string_view text, bool visible) {
    if (!active()) {
        return;
    }
    // The last character tells shown from hidden, so hiding a text that was shown counts as a
    // change, while showing it twice does not.
    std::string key = std::string(text) + (visible ? "\x01" : "\x02");
    if (lastStatus == key) {
        return;
    }
    lastStatus = std::move(key);
    record("status", JsonLine().add("text", text).add("visible", visible));
}

void Observer::popup(std::string_view kind, std::string_view title, std::string_view message) {
    record("popup", JsonLine().add("kind", kind).add("title", title).add("message", message));
}

void Observer::startScreen(const StartScreenView& view) {
    record("start_screen", JsonLine()
                               .add("play", view.playChoice)
                               .add("version", view.versionChoice)
                               .add("login", view.loginForm)
                               .add("waiting", view.waiting)
                               .add("back", view.back)
                               .add("email_error", view.emailError)
                               .add("login_error", view.loginError)
                               .add("language", view.language));
}

void Observer::popupClosed() {
    record("popup_closed");
}

void Observer::tip(std::string_view text) {
    record("tip", JsonLine().add("text", text));
}

void Observer::readouts(std::string_view balance, std::string_view bet, std::string_view game) {
    if (!active()) {
        return;
    }
    JsonLine members;
    members.add("balance", balance).add("bet", bet).add("game", game);
    // The JSON text serves as the key because its names and quotes keep the values apart: balance
    // "1" with bet "23" differs from "12" with "3".
    std::string key = members.text();
    if (lastReadouts == key) {
        return;
    }
    lastReadouts = std::move(key);
    record("readouts", std::move(members));
}

void Observer::gameStart(std::string_view game, std::string_view id, int seconds) {
    record("game_start", JsonLine().add("game", game).add("id", id).add("seconds", seconds));
}

void Observer::result(int number, std::string_view game, std::optional<std::chrono::milliseconds> shown) {
    JsonLine members;
    members.add("number", number);
    if (!game.empty()) {
        members.add("game", game);
    }
    // Without a time the member is missing; a time of zero is still written, as 0.
    if (shown) {
        members.add("shown_ms", static_cast<std::int64_t>(shown->count()));
    }
    record("result", std::move(members));
}

void Observer::winnings(std::string_view amount, std::string_view game, bool win) {
    JsonLine members;
    members.add("amount", amount);
    // Written only when it is not a win, so a line without "return" means a win.
    if (!win) {
        members.add("return", true);
    }
    if (!game.empty()) {
        members.add("game", game);
    }
    record("winnings", std::move(members));
}

void Observer::balanceLoaded(std::string_view amount) {
    record("balance", JsonLine().add("amount", amount));
}

void Observer::channel(std::string_view state, int attempt) {
    JsonLine members;
    members.add("state", state).add("attempt", attempt);
    // A new attempt number makes a new line even in the same state. The key may be kept while
    // nothing is observed, since open() and openSink() clear it through close().
    std::string key = members.text();
    if (lastChannel == key) {
        return;
    }
    lastChannel = std::move(key);
    record("channel", std::move(members));
}

void Observer::laidOut(double stageWidth, double stageHeight, const std::vector<PanelArea>& panels) {
    // record() checks this too; checking here saves building the list for nothing.
    if (!active()) {
        return;
    }
    std::vector<JsonLine> listed;
    listed.reserve(panels.size());
    for (const PanelArea& panel : panels) {
        listed.push_back(JsonLine()
                             .add("name", panel.name)
                             .add("x", panel.x)
                             .add("y", panel.y)
                             .add("w", panel.width)
                             .add("h", panel.height)
                             .add("scale", panel.scale)
                             .add("visible", panel.visible));
    }
    record("laid_out",
           JsonLine().add("stage", JsonLine().add("w", stageWidth).add("h", stageHeight)).add("panels", listed));
}

void Observer::video(std::string_view status) {
    record("video", JsonLine().add("status", status));
}

void Observer::videoStats(int fps, double buffer, std::int64_t dframes, std::int64_t mbps, std::chrono::seconds delay) {
    record("video_stats", JsonLine()
                              .add("fps", fps)
                              .add("buffer", buffer)
                              .add("dframes", dframes)
                              .add("mbps", mbps)
                              .add("delay", static_cast<std::int64_t>(delay.count())));
}

void Observer::gameEnd(std::string_view how, std::string_view game) {
    JsonLine members;
    members.add("how", how);
    if (!game.empty()) {
        members.add("game", game);
    }
    record("game_end", std::move(members));
}

void Observer::summary(const MissedGames& missed) {
    // The lists become plain strings: results 17, 0 and 32 give "17,0,32", a game reads
    // id:result:stake:payoff, and an empty list gives an empty string. An entry adds at least one
    // character, so a string that is not empty tells that a comma is due.
    std::string results;
    for (const RecentResult& result : missed.results) {
        if (!results.empty()) {
            results += ',';
        }
        results += std::to_string(result.value);
    }
    std::string games;
    for (const MissedGame& game : missed.games) {
        if (!games.empty()) {
            games += ',';
        }
        games.append(game.gameId).append(":").append(std::to_string(game.result)).append(":");
        games.append(game.stake).append(":").append(game.payoff);
    }
    record("summary", JsonLine()
                          .add("results", results)
                          .add("earlier", missed.earlierMissed)
                          .add("games", games)
                          .add("balance_before", missed.balanceBefore)
                          .add("balance_after", missed.balanceAfter));
}

void Observer::banner(std::string_view name, bool shown, std::string_view text) {
    record("banner", JsonLine().add("name", name).add("shown", shown).add("text", text));
}

}  // namespace roulette

/*
 * Turns the arguments of a start into a CommandLine and builds the help text. parse walks the
 * arguments once: flags are handled in place, and the other options are looked up in a table of
 * small functions that check a value and store it. The first bad argument ends the walk with a
 * message in `error`, so an empty `error` is the sign of success. What depends on several options
 * is checked after the walk.
 */
#include "utilities/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace roulette {
namespace {

// Splits at the first "=", so "A=b=c" gives "A" and "b=c", and "A=" gives an empty value. A text
// without "=" or with nothing before it is refused and leaves `out` as it was.
bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& out) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    out = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

// Compares exactly, upper and lower case included: "Tablet" is not "tablet".
bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a)
            return true;
    }
    return false;
}

// A whole decimal number and nothing else.
std::optional<int> wholeNumber(const std::string& text) {
    int n = 0;
    // std::from_chars skips no spaces and takes no plus sign. It stops at the first character that
    // does not fit, so "12a" parses as 12 but ends early and is refused by the check on `end`; an
    // empty text or a number too large for int sets `ec`. "-1" passes, so the callers check the
    // range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return n;
}

}  // namespace

// The options are written out by hand here and again in the table in parse. Nothing ties the two,
// so a change to one needs the same change in the other.
std::string CommandLine::usage(const std::vector<std::string>& stateNames) {
    std::string text =
        "usage: roulette-mobile [--config FILE] [--set KEY=VALUE]... [--param NAME=VALUE]...\n"
        "                       [--variant tablet|android] [--headless] [--screenshot FILE.png]\n"
        "                       [--screenshot-at STATE] [--play free|real] [--version social|black|brown]\n"
        "                       [--username NAME] [--password-fd N] [--bot FILE] [--games N]\n"
        "                       [--observe FILE] [--trace FILE] [--storage DIR] [--help]\n"
        "\n"
        "  --config FILE          settings file (INI: hosts, site addresses, operator credentials; default\n"
        "                         ~/.local/share/roulette-studio/client.ini, written by a local studio)\n"
        "  --set KEY=VALUE        override one setting of the file (repeatable); LANGUAGE=en|it|de is the\n"
        "                         language the start screen offers first (default en)\n"
        "  --param NAME=VALUE     a launch parameter such as AAMS=1 or no_idle=1 (repeatable)\n"
        "  --variant V            tablet (768 x 1024, the default) or android (480 x 800, free play only)\n"
        "  --headless             no window; everything else runs as usual\n"
        "  --screenshot FILE      save the stage as PNG: at once without --play, else once the game screen\n"
        "                         is laid out and shows its balance and recent results; exit 0 when headless\n"
        "  --screenshot-at STATE  save it instead when the game state first reaches STATE (below), after a\n"
        "                         settle of 0.6 s for slides and panels; with --games N, in the N-th game\n"
        "  --play MODE            free or real: make the start screen's choice as a player would\n"
        "  --version V            table version social (default), black or brown\n"
        "  --username NAME        log in to real play as NAME with the password of --password-fd, else of\n"
        "                         ROULETTE_PASSWORD (below)\n"
        "  --password-fd N        read the real-play password from descriptor N (0: standard input), up to\n"
        "                         the first line end; the safe way to hand it over\n"
        "  --bot FILE             a bet plan played through the player's touches whenever betting opens\n"
        "  --games N              exit 0 after N games have ended (with --screenshot-at: the game to picture)\n"
        "  --observe FILE         write what the player sees as JSON lines (mode 0600)\n"
        "  --trace FILE           write the debug trace (mode 0600; past 8 MiB it moves to FILE.1)\n"
        "  --storage DIR          folder of the local storage areas\n"
        "  --help                 show this text and exit\n"
        "\n"
        "Desktop stand-ins for the device:\n"
        "  F5                     a shake (clears the bets while betting is open)\n"
        "  right click            a two-finger tap (shows or hides the recent results, the table limits and\n"
        "                         the task bar's buttons); press and release without moving\n"
        "  Escape                 the back key (logs out and exits; acted on by ARM devices only)\n"
        "  Home                   the home key (the same as back; ARM devices only)\n"
        "\n"
        "Game states for --screenshot-at:\n";
    // The names, wrapped at 100 columns below the option column.
    std::string line = "  ";
    for (std::size_t i = 0; i < stateNames.size(); ++i) {
        // The comma belongs to the name before it, so that the width test counts it and no line
        // starts with one.
        const std::string item = stateNames[i] + (i + 1 < stateNames.size() ? "," : "");
        // A size above 2 means the line holds a name beyond its indent. The 1 is the space in
        // between: a line of 90 takes an item of 9, which makes 100, and wraps before one of 10. A
        // name too long for any line gets one of its own, with no blank line before it.
        if (line.size() > 2 && line.size() + 1 + item.size() > 100) {
            text += line + "\n";
            line = "  ";
        }
        line += (line.size() > 2 ? " " : "") + item;
    }
    text += line + "\n";
    text +=
        "  BETS_CLOSING shows betting open with the bot's chips on the table (5 s before betting closes),\n"
        "  GAME_OVER a settled result with its winnings.\n"
        "\n"
        "Environment:\n"
        "  ROULETTE_PASSWORD      the real-play password when --password-fd is not given. Unsafe: until the\n"
        "                         client starts, and in the environment of whatever started it, the value\n"
        "                         can be read by the same user and root (/proc/PID/environ, ps e); the\n"
        "                         client then blanks it in its own environment and unsets it\n"
        "\n"
        "Exit status:\n"
        "  0                      --games or a headless screenshot done, or logged out\n"
        "  1                      headless: the start-up failed, a screenshot could not be written, or the\n"
        "                         game named for --screenshot-at ended without reaching the state\n"
        "  2                      bad command line, settings file or bet plan\n"
        "  3                      the real-play login failed\n";
    return text;
}

CommandLine CommandLine::parse(const std::vector<std::string>& args, const std::vector<std::string>& stateNames) {
    // The functions below write into this object by reference, and some store a value before they
    // judge it, so its fields are not to be relied on after an error: "--play x" leaves "x" in
    // `play`.
    CommandLine cl;
    // Options that take a value, and where the value goes.
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--config",
         [&](const std::string& v) {
             cl.configPath = v;
             return true;
         }},
        {"--set",
         [&](const std::string& v) {
             std::pair<std::string, std::string> kv;
             if (!splitAssignment(v, kv))
                 return false;
             // Kept in the order given, repeated keys included.
             cl.overrides.push_back(kv);
             return true;
         }},
        {"--param",
         [&](const std::string& v) {
             std::pair<std::string, std::string> kv;
             if (!splitAssignment(v, kv))
                 return false;
             // A repeated name replaces the earlier value, unlike --set.
             cl.launchParameters[kv.first] = kv.second;
             return true;
         }},
        {"--variant",
         [&](const std::string& v) {
             if (!oneOf(v, {"tablet", "android"}))
                 return false;
             // Only two values get past the check, so whatever is not "android" is "tablet".
             cl.variant = v == "android" ? ClientVariant::Android : ClientVariant::Tablet;
             return true;
         }},
        {"--play",
         [&](const std::string& v) {
             cl.play = v;
             return oneOf(v, {"free", "real"});
         }},
        {"--version",
         [&](const std::string& v) {
             cl.version = v;
             return oneOf(v, {"social", "black", "brown"});
         }},
        {"--username",
         [&](const std::string& v) {
             cl.username = v;
             return !v.empty();
         }},
        {"--password-fd",
         [&](const std::string& v) {
             cl.passwordFd = wholeNumber(v);
             // An empty optional compares below any number, so one test refuses both a text that
             // is no number and a negative one; 0 passes, as it names the standard input.
             return cl.passwordFd >= 0;
         }},
        {"--bot",
         [&](const std::string& v) {
             cl.botFile = v;
             return true;
         }},
        {"--games",
         [&](const std::string& v) {
             cl.games = wholeNumber(v);
             // The same comparison as for the descriptor, but 0 is refused too.
             return cl.games >= 1;
         }},
        {"--observe",
         [&](const std::string& v) {
             cl.observeFile = v;
             return true;
         }},
        {"--trace",
         [&](const std::string& v) {
             cl.traceFile = v;
             return true;
         }},
        {"--storage",
         [&](const std::string& v) {
             cl.storageDir = v;
             return true;
         }},
        {"--screenshot",
         [&](const std::string& v) {
             cl.screenshotFile = v;
             return true;
         }},
        {"--screenshot-at",
         [&](const std::string& v) {
             cl.screenshotState = v;
             return true;
         }},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option further along still sets `error` beside
            // `help`.
            cl.help = true;
        } else if (const auto option = valued.find(arg); option != valued.end()) {
            if (i + 1 >= args.size()) {
                cl.error = "option " + arg + " needs a value";
                return cl;
            }
            // The next argument is the value whatever it looks like: "--config --headless" sets
            // the path to "--headless". Stepping `i` here keeps the loop from reading the value as
            // an option. The form "--games=3" matches no key and ends as an unknown option.
            if (!option->second(args[++i])) {
                cl.error = "invalid value for " + arg;
                return cl;
            }
        } else {
            cl.error = "unknown option " + arg;
            return cl;
        }
    }
    // Done after the loop so that --screenshot may stand on either side of --screenshot-at. An
    // empty state counts as none asked for.
    if (!cl.screenshotState.empty()) {
        if (std::find(stateNames.begin(), stateNames.end(), cl.screenshotState) == stateNames.end()) {
            // The value is not echoed, like every other invalid value.
            cl.error = "unknown state for --screenshot-at; the states are:";
            for (const std::string& name : stateNames) {
                cl.error += " " + name;
            }
        } else if (cl.screenshotFile.empty()) {
            // Reached only with a known state, so with both mistakes the user hears of the state
            // first.
            cl.error = "--screenshot-at needs --screenshot FILE";
        }
    }
    return cl;
}

}  // namespace roulette

/*
 * Checks how command-line arguments become a CommandLine, which error texts bad arguments give,
 * and that the help text agrees with the parser. A parse never throws here: it returns an object
 * whose error is empty on success, so that field is looked at before the values. The error tests
 * look for a fragment of the message, and one test makes sure that a value typed by the user is
 * not repeated in it. The help is read line by line as a reader of its layout would, and each
 * option it lists is handed back to the parser.
 */
#include "utilities/CommandLine.h"

#include "app/GameStateName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace roulette {
namespace {

// The state names are passed in, so that --screenshot-at is checked against the program's real
// list of states.
CommandLine parsed(const std::vector<std::string>& args) {
    return CommandLine::parse(args, gameStateNames());
}

TEST(CommandLine, ParsesEveryOption) {
    const auto cl =
        parsed({"--config",  "c.ini",           "--set",     "A=1",           "--set",     "B=x=y",   "--param",
                "AAMS=1",    "--variant",       "android",   "--headless",    "--play",    "free",    "--version",
                "black",     "--username",      "ann",       "--bot",         "plan.txt",  "--games", "3",
                "--observe", "o.jsonl",         "--trace",   "t.log",         "--storage", "st",      "--screenshot",
                "s.png",     "--screenshot-at", "GAME_OVER", "--password-fd", "3"});
    // Stops here on an error, since the values below would then say nothing about the options.
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.configPath, "c.ini");
    ASSERT_EQ(cl.overrides.size(), 2u);
    // The split is at the first "=", so "B=x=y" has the key "B" and the value "x=y". The overrides
    // stay in the order given, which puts this one second.
    EXPECT_EQ(cl.overrides[1], (std::pair<std::string, std::string>{"B", "x=y"}));
    EXPECT_EQ(cl.launchParameters.at("AAMS"), "1");
    EXPECT_EQ(cl.variant, ClientVariant::Android);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.play, "free");
    EXPECT_EQ(cl.version, "black");
    EXPECT_EQ(cl.username, "ann");
    EXPECT_EQ(cl.passwordFd, 3);
    EXPECT_EQ(cl.games, 3);
    EXPECT_EQ(cl.storageDir, "st");
    EXPECT_EQ(cl.screenshotFile, "s.png");
    EXPECT_EQ(cl.screenshotState, "GAME_OVER");
}

// The expected text is a part of the message, so the wording around it can change without breaking
// a row.
struct BadArgs {
    std::vector<std::string> args;
    const char* expected;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, RejectsWithAReason) {
    const auto cl = parsed(GetParam().args);
    EXPECT_NE(cl.error.find(GetParam().expected), std::string::npos) << cl.error;
}

// The rows sit at the limits of each rule. --games needs a whole number of at least 1, so "0" and
// "2x" fail; --set needs a key before its "=". "OPEN" is refused although "BETS_OPEN" contains it,
// and that row looks for a state at the far end of the list. --screenshot-at is no use without a
// file to write to, so it is refused alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(BadArgs{{"--config"}, "needs a value"}, BadArgs{{"--set", "NOEQUALS"}, "invalid value"},
                      BadArgs{{"--set", "=v"}, "invalid value"}, BadArgs{{"--variant", "desktop"}, "invalid value"},
                      BadArgs{{"--games", "0"}, "invalid value"}, BadArgs{{"--games", "2x"}, "invalid value"},
                      BadArgs{{"--play", "paid"}, "invalid value"}, BadArgs{{"--password", "x"}, "unknown option"},
                      BadArgs{{"--password-fd", "-1"}, "invalid value"},
                      BadArgs{{"--password-fd", "stdin"}, "invalid value"},
                      BadArgs{{"--screenshot", "s.png", "--screenshot-at"}, "needs a value"},
                      // Names are whole and exact; the error lists them all, first to last.
                      BadArgs{{"--screenshot", "s.png", "--screenshot-at", "bets_open"},
                              "unknown state for --screenshot-at; the states are: INITIALISING NO_GAME BETS_OPEN"},
                      BadArgs{{"--screenshot", "s.png", "--screenshot-at", "OPEN"}, "MOBILE_LOGIN_FAILED"},
                      BadArgs{{"--screenshot-at", "BETS_OPEN"}, "--screenshot-at needs --screenshot FILE"}));

TEST(CommandLine, ErrorsNeverEchoAValue) {
    // Both ways in which a secret can land in the wrong place: as a --set without "=", and as an
    // unknown state name. The error may end up on a screen or in a log, so it must name the option
    // and not the text that followed it.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--set", "OPERATOR_PASSWORD"}, {"--screenshot", "s.png", "--screenshot-at", "OPERATOR_PASSWORD"}}) {
        const auto cl = parsed(args);
        EXPECT_FALSE(cl.error.empty());
        EXPECT_EQ(cl.error.find("OPERATOR_PASSWORD"), std::string::npos) << cl.error;
    }
}

// The help has the form a man page is made from: synopsis lines, a blank line, one line per
// option (continuations indented further), then sections whose title line ends in ":".
TEST(CommandLine, HelpExplainsEveryOptionTheParserTakesAndTheDesktopKeys) {
    const std::string help = CommandLine::usage(gameStateNames());
    std::istringstream lines(help);
    std::string line;
    std::vector<std::string> synopsis;
    // The empty line ends the block and is consumed. The loops below go on with the same stream,
    // so they have to stay in this order.
    while (std::getline(lines, line) && !line.empty()) {
        synopsis.push_back(line);
    }
    ASSERT_FALSE(synopsis.empty());
    // rfind with position 0 can only match at the very start, so this means "begins with".
    EXPECT_EQ(synopsis.front().rfind("usage: roulette-mobile ", 0), 0u);
    std::vector<std::string> options;
    while (std::getline(lines, line) && !line.empty()) {
        ASSERT_EQ(line.rfind("  ", 0), 0u) << line;
        // Other lines in this block continue the option above and are only checked for their
        // indent.
        if (line.rfind("  --", 0) == 0) {
            // Takes the name from behind the indent up to the next blank: "  --games N" gives
            // "--games". When no blank follows, the count is large and substr stops at the end of
            // the line.
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            options.push_back(name);
            // Every option of the list is one the parser knows (a value-less call is no unknown option).
            EXPECT_EQ(parsed({name}).error.find("unknown option"), std::string::npos) << name;
        }
    }
    // The opposite direction to the loop above: an option missing from the help would go unnoticed
    // there, because that loop starts from what the help lists.
    for (const char* option :
         {"--config", "--set", "--param", "--variant", "--headless", "--screenshot", "--screenshot-at", "--play",
          "--version", "--username", "--bot", "--games", "--observe", "--trace", "--storage", "--help"}) {
        EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option;
    }
    // Titled sections follow, among them the keys standing in for the device and the states.
    std::vector<std::string> titles;
    // Whatever is not indented counts as a title and must end in a colon. The width limit is
    // checked for the lines of these sections.
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] != ' ') {
            EXPECT_EQ(line.back(), ':') << line;
            titles.push_back(line);
        }
        EXPECT_LE(line.size(), 100u) << line;
    }
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Desktop stand-ins for the device:"), titles.end());
    // The line break and two blanks in the search make the key the first thing on its line, so a
    // mention inside a sentence does not count.
    for (const char* key : {"F5", "right click", "Escape", "Home", "BETS_CLOSING", "GAME_OVER"}) {
        EXPECT_NE(help.find(std::string("\n  ") + key), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace roulette

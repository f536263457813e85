#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

enum class ClientVariant { Tablet, Android };

// The options of roulette-mobile, parsed from argv. Parsing never exits; the caller
// prints `error` and exits with code 2 when it is set. `stateNames` are the game state names
// that --screenshot-at accepts; the error for any other lists them.
struct CommandLine {
    std::string configPath;
    std::vector<std::pair<std::string, std::string>> overrides;  // --set KEY=VALUE, in order
    std::map<std::string, std::string> launchParameters;         // --param NAME=VALUE
    ClientVariant variant = ClientVariant::Tablet;
    bool headless = false;
    std::string play;     // "free" or "real"
    std::string version;  // "social", "black" or "brown"
    std::string username;
    std::optional<int> passwordFd;  // --password-fd N: the descriptor the password is read from
    std::string botFile;
    std::optional<int> games;
    std::string observeFile;
    std::string traceFile;
    std::string storageDir;
    std::string screenshotFile;
    std::string screenshotState;  // --screenshot-at: a name of `stateNames`
    bool help = false;

    std::string error;  // set when argv is not valid

    [[nodiscard]] static CommandLine parse(const std::vector<std::string>& args,
                                           const std::vector<std::string>& stateNames);
    // The --help text: the synopsis, a blank line, one line per option, then titled sections.
    [[nodiscard]] static std::string usage(const std::vector<std::string>& stateNames);
};

}  // namespace roulette

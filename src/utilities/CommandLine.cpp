#include "utilities/CommandLine.h"

#include <charconv>
#include <functional>

namespace roulette {
namespace {

bool splitAssignment(const std::string& text, std::pair<std::string, std::string>& out) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    out = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed) {
        if (value == a)
            return true;
    }
    return false;
}

}  // namespace

std::string CommandLine::usage() {
    return "usage: roulette-mobile [--config FILE] [--set KEY=VALUE]... [--param NAME=VALUE]...\n"
           "                       [--variant tablet|android] [--headless] [--screenshot FILE.png]\n"
           "                       [--play free|real] [--version social|black|brown] [--username NAME]\n"
           "                       [--bot FILE] [--games N] [--observe FILE] [--trace FILE] [--storage DIR]\n"
           "The real-play password is read from the environment variable ROULETTE_PASSWORD.\n";
}

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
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
             cl.overrides.push_back(kv);
             return true;
         }},
        {"--param",
         [&](const std::string& v) {
             std::pair<std::string, std::string> kv;
             if (!splitAssignment(v, kv))
                 return false;
             cl.launchParameters[kv.first] = kv.second;
             return true;
         }},
        {"--variant",
         [&](const std::string& v) {
             if (!oneOf(v, {"tablet", "android"}))
                 return false;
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
        {"--bot",
         [&](const std::string& v) {
             cl.botFile = v;
             return true;
         }},
        {"--games",
         [&](const std::string& v) {
             int n = 0;
             const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             if (ec != std::errc() || end != v.data() + v.size() || n < 1)
                 return false;
             cl.games = n;
             return true;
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
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (const auto option = valued.find(arg); option != valued.end()) {
            if (i + 1 >= args.size()) {
                cl.error = "option " + arg + " needs a value";
                return cl;
            }
            if (!option->second(args[++i])) {
                cl.error = "invalid value for " + arg;
                return cl;
            }
        } else {
            cl.error = "unknown option " + arg;
            return cl;
        }
    }
    return cl;
}

}  // namespace roulette

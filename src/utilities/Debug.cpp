#include "utilities/Debug.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace roulette {
namespace {

struct TraceOutputs {
    std::unique_ptr<std::ofstream> file;
    std::function<void(const std::string&)> sink;
    bool standardError = true;
};

TraceOutputs& outputs() {
    static TraceOutputs instance;
    return instance;
}

// Keys whose values never reach the trace, compared without regard to case.
constexpr std::array<std::string_view, 9> kSecretKeys = {
    "password", "jsessionid", "sessionid", "session_id", "operator_password",
    "operatorpassword", "operator_id", "terminal_id", "pass",
};

bool isKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

bool isSecretKey(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kSecretKeys.begin(), kSecretKeys.end(), lower) != kSecretKeys.end();
}

// Where the value after a key ends: a query or form separator, a quote, a blank or a tag.
bool endsValue(char c) { return c == '&' || c == '"' || c == '\'' || c == ' ' || c == '<' || c == ';' || c == ','; }

}  // namespace

std::string Debug::redact(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        if (!isKeyChar(line[i]) || (i > 0 && isKeyChar(line[i - 1]))) {
            out += line[i++];
            continue;
        }
        std::size_t keyEnd = i;
        while (keyEnd < line.size() && isKeyChar(line[keyEnd])) ++keyEnd;
        const std::string_view key = line.substr(i, keyEnd - i);
        out.append(key);
        i = keyEnd;
        if (!isSecretKey(key)) continue;
        // key=value, key="value", key: value, <key>value</key>
        std::size_t valueStart = i;
        if (valueStart < line.size() && (line[valueStart] == '=' || line[valueStart] == ':' || line[valueStart] == '>')) {
            ++valueStart;
            while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '"' ||
                                                line[valueStart] == '\'')) {
                ++valueStart;
            }
            std::size_t valueEnd = valueStart;
            while (valueEnd < line.size() && !endsValue(line[valueEnd])) ++valueEnd;
            out.append(line.substr(i, valueStart - i));
            if (valueEnd > valueStart) out += "***";
            i = valueEnd;
        }
    }
    return out;
}

void Debug::log(std::string_view text) {
    const std::string line = redact(text);
    auto& o = outputs();
    if (o.standardError) std::cerr << line << '\n';
    if (o.file) *o.file << line << std::endl;
    if (o.sink) o.sink(line);
}

void Debug::setTraceFile(const std::string& path) {
    auto& o = outputs();
    o.file.reset();
    if (!path.empty()) o.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Debug::setSink(std::function<void(const std::string&)> sink) { outputs().sink = std::move(sink); }

void Debug::setStandardErrorEnabled(bool enabled) { outputs().standardError = enabled; }

}  // namespace roulette

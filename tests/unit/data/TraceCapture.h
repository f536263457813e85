#pragma once

#include "utilities/Debug.h"

#include <algorithm>
#include <string>
#include <vector>

namespace roulette {

// Collects the debug trace for one test and keeps it off standard error.
class TraceCapture {
public:
    TraceCapture() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~TraceCapture() {
        Debug::setSink({});
        Debug::setStandardErrorEnabled(true);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    [[nodiscard]] bool contains(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;
};

}  // namespace roulette

#pragma once

#include "utilities/Debug.h"

#include <string>
#include <vector>

namespace roulette::testing {

// Collects the debug trace while it lives, with standard error silenced.
class TraceRecorder {
public:
    TraceRecorder() {
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { lines.push_back(line); });
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    ~TraceRecorder() {
        Debug::setSink(nullptr);
        Debug::setStandardErrorEnabled(true);
    }

    // The lines that start with `prefix`, in the order they were written.
    [[nodiscard]] std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& line : lines) {
            if (line.starts_with(prefix)) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::vector<std::string> lines;
};

}  // namespace roulette::testing

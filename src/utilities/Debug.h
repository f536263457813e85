#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace roulette {

// The developer's debug trace: one line per call, to standard error and, when a trace file
// is set, to that file. Every line passes through one redaction step that blanks the values
// of known secret keys (passwords, operator credentials, session ids), so no caller can
// leak one by accident.
class Debug {
public:
    static void log(std::string_view text);

    // Where the trace goes besides standard error; empty stops writing to a file.
    static void setTraceFile(const std::string& path);
    // Also hand every (redacted) line to `sink`; tests read the trace through it.
    static void setSink(std::function<void(const std::string&)> sink);
    static void setStandardErrorEnabled(bool enabled);

    // The line with the value of every secret key blanked ("JSESSIONID=abc" → "JSESSIONID=***").
    [[nodiscard]] static std::string redact(std::string_view line);
};

}  // namespace roulette

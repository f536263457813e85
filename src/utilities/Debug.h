#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace roulette {

// The developer's debug trace: one entry per call holding the text unchanged, to
// standard error and, when a trace file is set, to that file. Every line passes through one
// redaction step that blanks the values of known secret keys (passwords, operator
// credentials, session ids) and every secret value registered with `addSecret`, so no
// caller can leak one by accident. Used on the event thread only.
class Debug {
public:
    static void log(std::string_view text);

    // Past this size the trace file is renamed to its path + ".1" (replacing an older one) and
    // started afresh, so a message flood keeps at most twice this on disk.
    static constexpr std::uintmax_t kMaxTraceFileBytes = 8 * 1024 * 1024;

    // Where the trace goes besides standard error, appended to; empty stops writing to a
    // file. The file is created readable by its owner alone, as lines hold the player's ids.
    // False when the file cannot be opened for writing (the trace then goes on without it).
    static bool setTraceFile(const std::string& path, std::uintmax_t maxBytes = kMaxTraceFileBytes);
    // Also hand every (redacted) line to `sink`; tests read the trace through it.
    static void setSink(std::function<void(const std::string&)> sink);
    static void setStandardErrorEnabled(bool enabled);

    // The line with the value of every secret key blanked, wherever it stands: in a query or
    // form body ("JSESSIONID=abc" → "JSESSIONID=***", also percent-encoded), as an XML
    // element (<password>x</password>, CDATA included) or attribute (password="x y"), as
    // JSON ("password": "x") or as "key: value". Secret keys, compared without regard to case
    // and ignoring "_" and "-": any key holding "password", "passwd" or "pwd"; keys ending in
    // "pass" or "sessionid"; "session" (except the words "online" and "offline"), "tarvo_id",
    // "operator_id", "terminal_id" and "tid". Registered secret values are blanked anywhere.
    [[nodiscard]] static std::string redact(std::string_view line);

    // Blanks `value` (and its percent-encoded form) wherever it appears in later lines, for
    // secrets known at run time (operator credentials, the game session id). Values shorter
    // than 4 characters are not registered: blanking them would hide ordinary numbers.
    static void addSecret(const std::string& value);
    static void clearSecrets();
};

}  // namespace roulette

/*
 * Passes each trace line through redaction and then hands it to the outputs that are switched on:
 * standard error, a size-limited file and a sink. Redaction runs in two passes: one scans for key
 * words and blanks the value behind a secret key, the other replaces registered secret values in
 * the result. The outputs and the secrets live in one static object, so a new setting or secret
 * affects only lines logged after it.
 */
#include "utilities/Debug.h"

#include "platform/HttpTransport.h"
#include "utilities/PrivateFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

namespace roulette {
namespace {

constexpr const char* kBlank = "***";
constexpr std::size_t kMinSecretLength = 4;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The trace file and its rotation: lines are never split between two files.
class TraceFile {
public:
    // Takes ownership of `opened`, which must not be null. What the file already holds counts
    // towards the limit; when its size cannot be read, counting starts at 0.
    TraceFile(std::string filePath, std::FILE* opened, std::uintmax_t limit)
        : path(std::move(filePath)), file(opened), maxBytes(limit) {
        struct stat status {};
        written = ::fstat(::fileno(opened), &status) == 0 ? static_cast<std::uintmax_t>(status.st_size) : 0;
    }

    void write(const std::string& line) {
        // The extra 1 is the newline. With a limit of 100, 95 bytes written and a line of 10, 95 +
        // 11 = 106 passes the limit and rotates first. An empty file is not rotated, so a line
        // longer than the limit is still written whole.
        if (written > 0 && written + line.size() + 1 > maxBytes) {
            rotate();
        }
        // Null after a rotation that could not reopen the file; later lines are then dropped here.
        if (!file) {
            return;
        }
        std::fwrite(line.data(), 1, line.size(), file.get());
        std::fputc('\n', file.get());
        // Flushed per line, so the trace leading up to a crash is not lost in the stdio buffer.
        std::fflush(file.get());
        written += line.size() + 1;
    }

private:
    void rotate() {
        file.reset();
        std::rename(path.c_str(), (path + ".1").c_str());
        // When the rename failed, the old trace is cut instead: the size stays bounded.
        file.reset(PrivateFile::open(path, PrivateFile::Mode::Truncate));
        written = 0;
    }

    std::string path;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::uintmax_t maxBytes;
    std::uintmax_t written = 0;
};

struct TraceOutputs {
    std::unique_ptr<TraceFile> file;
    std::function<void(const std::string&)> sink;
    bool standardError = true;
    std::vector<std::string> secrets;
};

TraceOutputs& outputs() {
    static TraceOutputs instance;
    return instance;
}

bool isKeyChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// Lower case without "_" and "-": "OPERATOR_PASSWORD" and "operatorPassword" read alike.
std::string normalise(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c != '_' && c != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

enum class Secrecy { None, Secret, SessionWord };

Secrecy secrecyOf(std::string_view key) {
    const std::string k = normalise(key);
    if (k.find("password") != std::string::npos || k.find("passwd") != std::string::npos ||
        k.find("pwd") != std::string::npos || k.ends_with("pass") || k.ends_with("sessionid")) {
        return Secrecy::Secret;
    }
    // These are compared whole: searching for "tid" inside keys would also blank the value of a
    // key such as "betid".
    constexpr std::array<std::string_view, 4> kExact = {"tarvoid", "operatorid", "terminalid", "tid"};
    if (std::find(kExact.begin(), kExact.end(), k) != kExact.end())
        return Secrecy::Secret;
    if (k == "session")
        return Secrecy::SessionWord;
    return Secrecy::None;
}

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (at + prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Where an unquoted value ends: a separator, a quote, a blank, a tag, a query or an encoded "&".
std::size_t unquotedEnd(std::string_view line, std::size_t at) {
    while (at < line.size()) {
        const char c = line[at];
        // Other percent escapes do not stop the value: in "tid=a%2Fb%26x=1" it is "a%2Fb".
        if (c == '&' || c == '"' || c == '\'' || c == '<' || c == ';' || c == ',' || c == ' ' || c == '\t' ||
            c == '?' || c == ')' || c == ']' || c == '}' || startsWithNoCase(line, at, "%26")) {
            break;
        }
        ++at;
    }
    return at;
}

bool isSessionWord(std::string_view value) {
    return normalise(value) == "online" || normalise(value) == "offline";
}

// A value found after a secret key: [begin, end) is blanked when not empty.
struct Value {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Finds the value of the key that ends at `keyEnd`, if the key is followed by one.
bool findValue(std::string_view line, std::size_t keyStart, std::size_t keyEnd, Value& value) {
    std::size_t at = keyEnd;
    const char before = keyStart > 0 ? line[keyStart - 1] : '\0';
    if (before == '<') {
        // <key attr="...">value</key>: the value runs from the end of the tag to the next tag.
        const auto close = line.find('>', at);
        // A tag that is cut off or closes itself has no text to blank.
        if (close == std::string_view::npos || line[close - 1] == '/')
            return false;
        at = close + 1;
        if (line.substr(at).starts_with("<![CDATA[")) {
            at += 9;
            const auto end = line.find("]]>", at);
            // Without an end mark the value runs to the end of the line, so a message cut short is
            // blanked too; the quoted forms below do the same.
            value = {at, end == std::string_view::npos ? line.size() : end};
            return true;
        }
        const auto end = line.find('<', at);
        value = {at, end == std::string_view::npos ? line.size() : end};
        return true;
    }
    // A quoted key ("password": ...) closes its quote first.
    if ((before == '"' || before == '\'') && at < line.size() && line[at] == before)
        ++at;
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at < line.size() && (line[at] == '=' || line[at] == ':')) {
        ++at;
    } else if (startsWithNoCase(line, at, "%3D")) {
        at += 3;
    } else {
        return false;
    }
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (at < line.size() && (line[at] == '"' || line[at] == '\'')) {
        const char quote = line[at];
        const auto end = line.find(quote, at + 1);
        value = {at + 1, end == std::string_view::npos ? line.size() : end};
        return true;
    }
    // A quoted value with encoded quotes: in "password%3D%22a b%22" the value is "a b", where the
    // unquoted rule would stop at the blank.
    if (startsWithNoCase(line, at, "%22")) {
        const auto end = line.find("%22", at + 3);
        value = {at + 3, end == std::string_view::npos ? line.size() : end};
        return true;
    }
    value = {at, unquotedEnd(line, at)};
    return true;
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

std::string redactKeys(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    bool boundary = true;  // a key may start here; a percent escape ends a word too
    while (i < line.size()) {
        // Copied as a unit, so its hex digits do not join the next word: "%26tid=7" is read as the
        // key "tid", not as "26tid", which matches no secret key.
        if (line[i] == '%' && i + 2 < line.size() && isHex(line[i + 1]) && isHex(line[i + 2])) {
            out.append(line.substr(i, 3));
            i += 3;
            boundary = true;
            continue;
        }
        if (!isKeyChar(line[i]) || !boundary) {
            boundary = !isKeyChar(line[i]);
            out += line[i++];
            continue;
        }
        std::size_t keyEnd = i;
        while (keyEnd < line.size() && isKeyChar(line[keyEnd]))
            ++keyEnd;
        const Secrecy secrecy = secrecyOf(line.substr(i, keyEnd - i));
        Value value;
        if (secrecy == Secrecy::None || !findValue(line, i, keyEnd, value)) {
            out.append(line.substr(i, keyEnd - i));
            i = keyEnd;
            boundary = false;
            continue;
        }
        const std::string_view text = line.substr(value.begin, value.end - value.begin);
        // An empty text counts as blank too, so "password=" stays as it is and the trace shows
        // that the value was missing.
        const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
        // Copies the key, the separator and an opening quote unchanged. Scanning resumes at the
        // end of the value, so a closing quote is kept as well: {"password":"x1","a":2} becomes
        // {"password":"***","a":2}.
        out.append(line.substr(i, value.begin - i));
        if (blank || (secrecy == Secrecy::SessionWord && isSessionWord(text))) {
            out.append(text);
        } else {
            out += kBlank;
        }
        i = value.end;
        boundary = true;
    }
    return out;
}

void replaceAll(std::string& text, const std::string& secret) {
    if (secret.empty())
        return;
    // Steps past the 3 characters of the blank, so the inserted text is not searched again.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
        text.replace(at, secret.size(), kBlank);
    }
}

}  // namespace

std::string Debug::redact(std::string_view line) {
    std::string out = redactKeys(line);
    for (const auto& secret : outputs().secrets)
        replaceAll(out, secret);
    return out;
}

void Debug::addSecret(const std::string& value) {
    if (value.size() < kMinSecretLength)
        return;
    auto& secrets = outputs().secrets;
    // For a value with nothing to encode the two forms are equal, and the search keeps the second
    // from being stored again.
    for (const std::string& form : {value, urlEncode(value)}) {
        if (std::find(secrets.begin(), secrets.end(), form) == secrets.end())
            secrets.push_back(form);
    }
    // Longer secrets first, so one that holds another is blanked whole.
    std::sort(secrets.begin(), secrets.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
}

void Debug::clearSecrets() {
    // Values behind secret keys are still blanked afterwards, as that pass does not use this list.
    outputs().secrets.clear();
}

void Debug::log(std::string_view text) {
    const std::string line = redact(text);
    auto& o = outputs();
    if (o.standardError)
        std::cerr << line << '\n';
    if (o.file)
        o.file->write(line);
    if (o.sink)
        o.sink(line);
}

bool Debug::setTraceFile(const std::string& path, std::uintmax_t maxBytes) {
    auto& o = outputs();
    // Closed before the new path is opened, so a failed open leaves no trace file rather than the
    // old one, and an empty path only closes.
    o.file.reset();
    if (path.empty())
        return true;
    std::FILE* file = PrivateFile::open(path, PrivateFile::Mode::Append);
    if (file == nullptr)
        return false;
    o.file = std::make_unique<TraceFile>(path, file, maxBytes);
    return true;
}

void Debug::setSink(std::function<void(const std::string&)> sink) {
    // An empty function switches the sink off, as `log` tests it before the call.
    outputs().sink = std::move(sink);
}

void Debug::setStandardErrorEnabled(bool enabled) {
    outputs().standardError = enabled;
}

}  // namespace roulette

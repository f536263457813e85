/*
 * Fills one map from settings text, where the last write to a key wins. load() reads the whole
 * file, hands it to parse(), and looks at the file's mode only once the map is known to hold a
 * secret. Since set() writes to the same map, overrides have to be applied after load() to stay on
 * top.
 */
#include "utilities/SettingsFile.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace roulette {
namespace {

// Carriage returns count as blanks, so files with CRLF line ends read the same as others.
std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

bool SettingsFile::isSecretKey(const std::string& key) {
    return key == "OPERATOR_PASSWORD" || key == "OPERATOR_ID" || key == "TERMINAL_ID" ||
           key.find("PASSWORD") != std::string::npos;
}

SettingsFile::LoadResult SettingsFile::load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return {false, "cannot read settings file " + path};
    std::stringstream text;
    text << in.rdbuf();
    const LoadResult parsed = parse(text.str(), path);
    if (!parsed.ok)
        return parsed;

    // A secret key with an empty value does not count, so a template with blank credentials may
    // have any mode.
    bool holdsSecret = false;
    for (const auto& [key, value] : values)
        holdsSecret = holdsSecret || (isSecretKey(key) && !value.empty());
    struct stat info {};
    // Any group or other bit is enough to fail: 0640 and 0604 are refused, 0600 and 0400 pass.
    if (holdsSecret && ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return {false, "settings file " + path +
                           " holds operator credentials and is readable by others; run: chmod 600 " + path};
    }
    return {true, {}};
}

// Lines ahead of a malformed one are already stored when the error returns, so a failed parse
// leaves the map partly updated.
SettingsFile::LoadResult SettingsFile::parse(const std::string& text, const std::string& origin) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#' || content[0] == ';')
            continue;
        if (content.front() == '[' && content.back() == ']')
            continue;
        // Only the first "=" splits the line: "A = b=c" gives key "A" and value "b=c". A line with
        // no "=" and one with nothing before it both end up with an empty key.
        const auto equals = content.find('=');
        const std::string key = equals == std::string::npos ? std::string() : trimmed(content.substr(0, equals));
        if (key.empty()) {
            return {false, "malformed settings file " + origin + " at line " + std::to_string(number) +
                               ": expected KEY=VALUE"};
        }
        values[key] = trimmed(content.substr(equals + 1));
    }
    return {true, {}};
}

std::string SettingsFile::get(const std::string& key, const std::string& fallback) const {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

}  // namespace roulette

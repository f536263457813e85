#pragma once

#include <map>
#include <string>

namespace roulette {

// Key-value settings of the client: the settings file (INI: "KEY=VALUE" lines, optional
// "[section]" headers, "#" or ";" comments) with "--set" overrides on top. Keys that hold
// secrets are never printed; a file that holds one must be readable by its owner only.
class SettingsFile {
public:
    struct LoadResult {
        bool ok = false;
        std::string error;  // one line naming the file and what is wrong; never a secret value
    };

    // Reads `path`. Fails on a missing or unreadable file, a malformed line, or a file
    // holding a secret whose mode lets the group or others read it.
    [[nodiscard]] LoadResult load(const std::string& path);
    // Parses settings text; `origin` names it in errors.
    [[nodiscard]] LoadResult parse(const std::string& text, const std::string& origin);

    void set(const std::string& key, const std::string& value) { values[key] = value; }
    [[nodiscard]] std::string get(const std::string& key, const std::string& fallback = "") const;
    [[nodiscard]] bool has(const std::string& key) const { return values.count(key) != 0; }
    [[nodiscard]] const std::map<std::string, std::string>& all() const { return values; }

    // Keys whose values are secrets (operator credentials, passwords).
    [[nodiscard]] static bool isSecretKey(const std::string& key);

private:
    std::map<std::string, std::string> values;
};

}  // namespace roulette

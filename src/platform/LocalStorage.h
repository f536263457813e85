#pragma once

#include <optional>
#include <string>

namespace roulette {

// Named areas of key-value pairs that survive a restart ("mobile", "login").
class LocalStorage {
public:
    virtual ~LocalStorage() = default;
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& area, const std::string& key) const = 0;
    virtual void write(const std::string& area, const std::string& key, const std::string& value) = 0;
    virtual void remove(const std::string& area, const std::string& key) = 0;
    virtual void clearArea(const std::string& area) = 0;
    // Makes what was written durable now.
    virtual void flush() = 0;
};

}  // namespace roulette

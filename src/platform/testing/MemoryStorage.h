#pragma once

#include "platform/LocalStorage.h"

#include <map>
#include <optional>
#include <string>

namespace roulette {

// LocalStorage in memory, for tests. Counts flushes so a test can check that a write was
// made durable.
class MemoryStorage : public LocalStorage {
public:
    [[nodiscard]] std::optional<std::string> read(const std::string& area, const std::string& key) const override;
    void write(const std::string& area, const std::string& key, const std::string& value) override;
    void remove(const std::string& area, const std::string& key) override;
    void clearArea(const std::string& area) override;
    void flush() override { ++flushes; }

    [[nodiscard]] int flushCount() const { return flushes; }
    // Every pair of one area, empty when the area holds nothing.
    [[nodiscard]] std::map<std::string, std::string> area(const std::string& name) const;

private:
    std::map<std::string, std::map<std::string, std::string>> areas;
    int flushes = 0;
};

}  // namespace roulette

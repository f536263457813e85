/*
 * Keeps values in a map of maps, by area and then by key, for as long as the object lives. Reads
 * and removals use find, so they never create an area as a side effect; only a write does.
 */
#include "platform/testing/MemoryStorage.h"

namespace roulette {

std::optional<std::string> MemoryStorage::read(const std::string& area, const std::string& key) const {
    const auto found = areas.find(area);
    if (found == areas.end()) {
        return std::nullopt;
    }
    const auto value = found->second.find(key);
    if (value == found->second.end()) {
        // A missing key reads like a missing area, and differs from a stored empty text.
        return std::nullopt;
    }
    return value->second;
}

void MemoryStorage::write(const std::string& area, const std::string& key, const std::string& value) {
    areas[area][key] = value;
}

void MemoryStorage::remove(const std::string& area, const std::string& key) {
    const auto found = areas.find(area);
    if (found != areas.end()) {
        found->second.erase(key);
    }
}

void MemoryStorage::clearArea(const std::string& area) {
    areas.erase(area);
}

std::map<std::string, std::string> MemoryStorage::area(const std::string& name) const {
    const auto found = areas.find(name);
    return found == areas.end() ? std::map<std::string, std::string>() : found->second;
}

}  // namespace roulette

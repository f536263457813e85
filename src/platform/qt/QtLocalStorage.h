#pragma once

#include "platform/LocalStorage.h"
#include "platform/qt/QtLocalStorageFile.h"
#include "platform/qt/QtLocalStorageIni.h"

#include <cstddef>
#include <string>

namespace roulette {

// LocalStorage in one INI file, "storage.ini", inside a storage directory (`--storage DIR`),
// with one section per area. The directory is created when missing. Values come back exactly
// as written, whatever characters they hold. Writes are kept in memory and written to the
// file on `flush` and when the storage is destroyed.
//
// The file holds the player's ids, so it is readable by its owner alone, and it is replaced
// whole by a new file, never written through a link. A store past `kMostBytes`, which no store
// of this client reaches, is not read: it is kept aside once as "storage.ini.too-large" and
// the storage starts empty; a store that would grow past it is not written.
class QtLocalStorage final : public LocalStorage {
public:
    static constexpr const char* kFileName = "storage.ini";
    static constexpr const char* kTooLargeSuffix = ".too-large";
    static constexpr std::size_t kMostBytes = 1024 * 1024;

    explicit QtLocalStorage(const std::string& directory, std::size_t mostBytes = kMostBytes);
    QtLocalStorage(const QtLocalStorage&) = delete;
    QtLocalStorage& operator=(const QtLocalStorage&) = delete;
    ~QtLocalStorage() override;

    [[nodiscard]] std::optional<std::string> read(const std::string& area, const std::string& key) const override;
    void write(const std::string& area, const std::string& key, const std::string& value) override;
    void remove(const std::string& area, const std::string& key) override;
    void clearArea(const std::string& area) override;
    void flush() override;

    [[nodiscard]] std::string filePath() const;

private:
    void load();

    QtLocalStorageFile file;
    QtLocalStorageIni::Areas areas;
    bool changed = false;
};

}  // namespace roulette

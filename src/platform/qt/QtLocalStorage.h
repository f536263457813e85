#pragma once

#include "platform/LocalStorage.h"

#include <memory>
#include <string>

class QSettings;

namespace roulette {

// LocalStorage in one INI file, "storage.ini", inside a storage directory (`--storage DIR`),
// with one group per area. The directory is created when missing. Values come back exactly
// as written, whatever characters they hold. Writes are kept in memory and written to the
// file on `flush` and when the storage is destroyed.
class QtLocalStorage final : public LocalStorage {
public:
    static constexpr const char* kFileName = "storage.ini";

    explicit QtLocalStorage(const std::string& directory);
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
    std::unique_ptr<QSettings> settings;
};

}  // namespace roulette

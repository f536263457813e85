#pragma once

#include <map>
#include <string>
#include <string_view>

namespace roulette {

// The text of "storage.ini": one INI section per area, one "key=value" line per entry, in the
// INI dialect of QSettings, so that a store written by either side reads the same on the other.
// Areas and keys are held as the storage names them on disk (see QtLocalStorage); values are
// UTF-8 text, kept byte for byte.
class QtLocalStorageIni {
public:
    using Entries = std::map<std::string, std::string>;
    using Areas = std::map<std::string, Entries>;

    [[nodiscard]] static std::string write(const Areas& areas);
    // Entries outside any section and values of types this storage never writes are left out.
    [[nodiscard]] static Areas read(std::string_view text);
};

}  // namespace roulette

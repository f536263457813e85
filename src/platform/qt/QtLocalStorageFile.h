#pragma once

#include <cstddef>
#include <string>
#include <variant>

namespace roulette {

// The storage file on disk, read and written without following a link at its name: a read
// opens the name itself and refuses anything but a plain file; a write makes a new file
// (mode 0600) beside it and renames it over the name, so a link there is replaced, never its
// target, and a reader never sees half a store.
class QtLocalStorageFile {
public:
    struct Missing {};
    struct NotAPlainFile {};
    struct TooLarge {
        std::size_t bytes;
    };
    using ReadResult = std::variant<std::string, Missing, NotAPlainFile, TooLarge>;

    QtLocalStorageFile(const std::string& directory, const std::string& name, std::size_t mostBytes);

    [[nodiscard]] ReadResult read() const;
    [[nodiscard]] bool write(const std::string& text) const;
    // Renames the file to `suffix` appended to its name, replacing an earlier one, and makes it
    // readable by its owner alone.
    [[nodiscard]] bool moveAside(const std::string& suffix) const;

    [[nodiscard]] const std::string& path() const { return filePath; }
    [[nodiscard]] std::size_t mostBytes() const { return limit; }

private:
    std::string filePath;
    std::size_t limit;
};

}  // namespace roulette

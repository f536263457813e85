#pragma once

#include <cstdio>
#include <string>

namespace roulette {

// Opens a file for writing that only its owner may read or write (mode 0600), for files that
// hold the player's ids: the trace and the observation file. A file that already exists is
// made 0600 as well, so an older, wider mode does not outlive the next run.
class PrivateFile {
public:
    enum class Mode { Append, Truncate };

    // The open stream, to be closed with std::fclose; nullptr when the file cannot be opened.
    [[nodiscard]] static std::FILE* open(const std::string& path, Mode mode);
};

}  // namespace roulette

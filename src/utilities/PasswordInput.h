#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace roulette {

// Where the real-play password comes from: a file descriptor the caller hands over (a pipe,
// standard input), or, at a risk the help text states, an environment variable.
class PasswordInput {
public:
    static constexpr std::size_t kMostBytes = 4096;

    // The first line read from the descriptor, without its line end; nothing when the descriptor
    // cannot be read or the line is longer than kMostBytes. Reads no further than that line.
    [[nodiscard]] static std::optional<std::string> fromDescriptor(int descriptor);

    // The variable's value, or the empty text. The value is blanked where it lies, in the block
    // the process started with (which /proc/PID/environ shows), and the variable unset, so no
    // later reader and no child process finds it.
    [[nodiscard]] static std::string takeFromEnvironment(const char* name);
};

}  // namespace roulette

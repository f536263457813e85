#include "utilities/PasswordInput.h"

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace roulette {

std::optional<std::string> PasswordInput::fromDescriptor(int descriptor) {
    // One byte at a time, so that nothing past the line is taken from a shared descriptor.
    std::string line;
    while (true) {
        char c = 0;
        const ssize_t got = ::read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0 || c == '\n')
            break;
        if (line.size() == kMostBytes)
            return std::nullopt;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string PasswordInput::takeFromEnvironment(const char* name) {
    char* value = std::getenv(name);
    if (value == nullptr)
        return {};
    std::string taken = value;
    std::memset(value, 0, std::strlen(value));
    ::unsetenv(name);
    return taken;
}

}  // namespace roulette

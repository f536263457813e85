#include "utilities/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace roulette {

std::FILE* PrivateFile::open(const std::string& path, Mode mode) {
    constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
    const int descriptor = ::open(path.c_str(), flags, kOwnerOnly);
    if (descriptor < 0) {
        return nullptr;
    }
    (void)::fchmod(descriptor, kOwnerOnly);  // fails only for a file of another owner, left as it is
    std::FILE* file = ::fdopen(descriptor, mode == Mode::Append ? "a" : "w");
    if (file == nullptr) {
        ::close(descriptor);
    }
    return file;
}

}  // namespace roulette

/*
 * Reads the file into one string under a size limit and replaces it through a temporary file and a
 * rename. Each read ends as text or as one of three reasons for having none, so the caller can
 * treat a missing, unsuitable or oversized file differently. The object holds only the path and
 * the limit; descriptors live no longer than the call that opened them.
 */
#include "platform/qt/QtLocalStorageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace roulette {
namespace {

// Owns one descriptor and closes it on every return path.
class Descriptor {
public:
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    [[nodiscard]] int get() const { return fd; }
    [[nodiscard]] bool valid() const { return fd >= 0; }
    // Closes early so the caller sees the result; `fd` is cleared first, which keeps the
    // destructor from closing the same number twice.
    bool close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

// A single write may take only part of the text, so this goes on from `done` and repeats a call
// interrupted by a signal.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

QtLocalStorageFile::QtLocalStorageFile(const std::string& directory, const std::string& name, std::size_t mostBytes)
    : filePath(directory + "/" + name), limit(mostBytes) {}

QtLocalStorageFile::ReadResult QtLocalStorageFile::read() const {
    Descriptor file(::open(filePath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // A link at the name fails to open because of O_NOFOLLOW and, like any error but ENOENT,
    // counts as not a plain file. O_NONBLOCK keeps the open from waiting on a pipe with no writer.
    if (!file.valid())
        return errno == ENOENT ? ReadResult(Missing{}) : ReadResult(NotAPlainFile{});
    struct stat status {};
    // Checks the opened descriptor, not the name, so the file tested is the one read below.
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return NotAPlainFile{};
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > limit)
        return TooLarge{size};
    // One byte more than the limit is asked for, so a file that grew since fstat is caught too.
    std::string text(limit + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return NotAPlainFile{};
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done > limit)
        return TooLarge{done};
    text.resize(done);
    return text;
}

bool QtLocalStorageFile::write(const std::string& text) const {
    std::string temporary = filePath + ".XXXXXX";
    // mkstemp creates the file with O_EXCL and mode 0600, whatever the umask.
    Descriptor file(::mkstemp(temporary.data()));
    if (!file.valid())
        return false;
    (void)::fcntl(file.get(), F_SETFD, FD_CLOEXEC);
    // The order matters: data is synced and the descriptor closed before the rename, so a failure
    // at any step leaves the old file in place.
    const bool written = writeAll(file.get(), text) && ::fsync(file.get()) == 0 && file.close();
    if (!written || ::rename(temporary.c_str(), filePath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool QtLocalStorageFile::moveAside(const std::string& suffix) const {
    const std::string aside = filePath + suffix;
    if (::rename(filePath.c_str(), aside.c_str()) != 0)
        return false;
    // What was kept aside may hold the player's ids too, whatever mode it came with.
    Descriptor file(::open(aside.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // The move has already succeeded, so a failure here does not change the result.
    if (file.valid())
        (void)::fchmod(file.get(), S_IRUSR | S_IWUSR);
    return true;
}

}  // namespace roulette

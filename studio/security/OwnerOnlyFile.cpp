/*
 * Writes the content to a ".tmp" file beside the target, flushes it to disk and then renames it
 * over the target. A reader therefore finds either the old content or the complete new one, and a
 * failure before the rename leaves the old file as it was.
 */
#include "security/OwnerOnlyFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace roulette::studio {

bool OwnerOnlyFile::write(const QString& path, const QByteArray& content, QString* error, Mode mode) {
    const mode_t permissions = mode == Mode::Secret ? 0600 : 0644;
    const QByteArray target = QFile::encodeName(path);
    // The same folder means the same file system, which rename() needs.
    const QByteArray temporary = target + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, permissions);
    auto fail = [&](const char* what) {
        *error = QStringLiteral("cannot %1 %2: %3")
                     .arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    if (fd < 0)
        return fail("create");
    ::fchmod(fd, permissions);
    qsizetype written = 0;
    // write() may accept fewer bytes than asked, so the loop continues from the count so far; a
    // call interrupted by a signal is repeated.
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, static_cast<size_t>(content.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return fail("write");
        }
        written += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        return fail("write");
    if (::rename(temporary.constData(), target.constData()) != 0)
        return fail("replace");
    return true;
}

}  // namespace roulette::studio

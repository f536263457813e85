#include "camera/PortOwnership.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace roulette::studio {

namespace {

constexpr const char* kListenState = "0A";

// The local addresses, as the kernel's tables write them, of a listener that takes connections
// to 127.0.0.1: 127.0.0.1 and 0.0.0.0, and in the IPv6 table :: and ::ffff:127.0.0.1.
const char* const kLoopbackListeners[] = {
    "0100007F",
    "00000000",
    "00000000000000000000000000000000",
    "0000000000000000FFFF00000100007F",
};

// The inodes of the sockets in one of the kernel's socket tables that listen for connections
// to 127.0.0.1 `port`.
void addListeners(const QString& table, quint16 port, QSet<QByteArray>* inodes) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray hexPort = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() <= 9 || fields[3] != kListenState)
            continue;
        const QList<QByteArray> local = fields[1].split(':');
        if (local.size() == 2 && local[1] == hexPort &&
            std::find(std::begin(kLoopbackListeners), std::end(kLoopbackListeners), local[0]) !=
                std::end(kLoopbackListeners))
            inodes->insert(fields[9]);
    }
}

}  // namespace

bool PortOwnership::ownedBy(qint64 pid, quint16 port) {
    if (pid <= 0 || port == 0)
        return false;
    QSet<QByteArray> listening;
    addListeners(QStringLiteral("/proc/net/tcp"), port, &listening);
    addListeners(QStringLiteral("/proc/net/tcp6"), port, &listening);
    if (listening.isEmpty())
        return false;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        char target[64] = {};
        const ssize_t length = ::readlink(fds.filePath(fd).toLocal8Bit().constData(), target, sizeof target - 1);
        // A socket's link reads "socket:[INODE]".
        const QByteArray link(target, length > 0 ? length : 0);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            listening.remove(link.mid(8, link.size() - 9));
    }
    return listening.isEmpty();
}

}  // namespace roulette::studio

#include "camera/PortOwnership.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <unistd.h>

namespace roulette::studio {

namespace {

constexpr const char* kListenState = "0A";

// The inodes of the sockets that listen on `port` in one of the kernel's socket tables.
void addListeners(const QString& table, quint16 port, QSet<QByteArray>* inodes) {
    QFile file(table);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray portSuffix = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() > 9 && fields[1].endsWith(portSuffix) && fields[3] == kListenState)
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

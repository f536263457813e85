/*
 * Keeps one nginx child serving on two loopback ports. start() finds the binary and modules and
 * picks the ports; startOn() writes the configuration, launches nginx and polls until both ports
 * belong to it. When that child ends by itself, childEnded() arms restartTimer, and startAgain()
 * calls startOn() with the ports kept in `setup`, rearming the timer on failure. stop() cancels
 * the timer before it ends the child. A childPid other than 0 is what marks a running child for
 * the other methods.
 */
#include "camera/RtmpServer.h"

#include "camera/NginxConfiguration.h"
#include "camera/PortOwnership.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <sys/prctl.h>

#include <csignal>

namespace roulette::studio {

namespace {

Q_LOGGING_CATEGORY(lcRtmp, "roulette.studio.rtmp")

constexpr int kPortAttempts = 5;
// Spent once on launching and again, counted afresh, on waiting for the ports, so one startOn()
// can block its thread for about 10 seconds.
constexpr int kStartMs = 5000;
// Applies to the polite end and then to the forced one, so a stop can take up to about 6 seconds.
constexpr int kStopMs = 3000;
// Where Debian's libnginx-mod-rtmp and libnginx-mod-stream install their modules.
const char* const kModuleFolders[] = {
    "/usr/lib/nginx/modules/",
    "/usr/share/nginx/modules/",
};

QString findModule(const char* file) {
    for (const char* folder : kModuleFolders) {
        const QString path = QString::fromLatin1(folder) + QString::fromLatin1(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// `wanted`, or when it is 0 a port the system gives out now and that `other` is not.
quint16 portFor(int wanted, quint16 other) {
    if (wanted != 0)
        return static_cast<quint16>(wanted);
    QTcpServer probe;
    QTcpServer second;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // Leaving the function closes the probe, which frees the port for nginx to bind.
    if (probe.serverPort() != other)
        return probe.serverPort();
    // `probe` still holds the port equal to `other`, so the system must give `second` a different
    // one.
    return second.listen(QHostAddress::LocalHost, 0) ? second.serverPort() : 0;
}

qint64 readPid(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // A missing, empty or garbled file gives 0, which matches no running child.
    return file.readAll().trimmed().toLongLong();
}

// The last serious line of nginx's log, where it says why it stopped.
QString lastProblem(const QString& log) {
    QFile file(log);
    QString found;
    if (file.open(QIODevice::ReadOnly)) {
        // Later matches replace earlier ones; when there are none, or no log, the caller gets a
        // pointer to the file instead.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.contains("[emerg]") || line.contains("[alert]") || line.contains("[crit]"))
                found = QString::fromLocal8Bit(line.trimmed());
        }
    }
    return found.isEmpty() ? QStringLiteral("see ") + log : found;
}

QString seconds(RestartBackoff::Duration delay) {
    // 250 ms reads "0.25 s" and 30000 ms reads "30 s".
    return QString::number(static_cast<double>(delay.count()) / 1000.0, 'g', 3) + QStringLiteral(" s");
}

}  // namespace

RtmpServer::RtmpServer(QObject* parent) : QObject(parent) {
    restartTimer.setSingleShot(true);
    connect(&restartTimer, &QTimer::timeout, this, &RtmpServer::startAgain);
}

RtmpServer::~RtmpServer() {
    stop();
}

RtmpServer::Status RtmpServer::status() const {
    // Reads plain members beside the atomic pid, so unlike serving() it belongs on the object's
    // own thread.
    return {running(), processId(), restarts, lastExit, stoppedOnPurpose};
}

bool RtmpServer::serving() const {
    // Read once, so both ports are checked against the same child; with no child it is 0 and
    // ownedBy() says false.
    const qint64 pid = childPid.load();
    return PortOwnership::ownedBy(pid, listening.load()) && PortOwnership::ownedBy(pid, publishing.load());
}

QString RtmpServer::missing(const QString& nginxSetting, QString* nginx, Modules* found) {
    *nginx = nginxSetting;
    if (nginx->isEmpty()) {
        *nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"));
        if (nginx->isEmpty())
            *nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    }
    if (nginx->isEmpty() || !QFileInfo(*nginx).isExecutable())
        return QStringLiteral("nginx not found%1 (install nginx, libnginx-mod-rtmp and libnginx-mod-stream)")
            .arg(nginxSetting.isEmpty() ? QString() : QStringLiteral(" at ") + nginxSetting);
    found->rtmp = findModule("ngx_rtmp_module.so");
    if (found->rtmp.isEmpty())
        return QStringLiteral("the nginx RTMP module is not installed (install libnginx-mod-rtmp)");
    found->stream = findModule("ngx_stream_module.so");
    if (found->stream.isEmpty())
        return QStringLiteral("the nginx stream module is not installed (install libnginx-mod-stream)");
    return {};
}

bool RtmpServer::start(const RtmpServer::Setup& wanted, QString* error) {
    stoppedOnPurpose = false;
    // A restart may be pending from an earlier child; left armed, it would launch a second nginx
    // beside the one started here.
    restartTimer.stop();
    // A running child keeps its old setup; new values take effect only after a stop().
    if (running())
        return true;
    QString nginx;
    if (const QString absent = missing(wanted.nginx, &nginx, &modules); !absent.isEmpty()) {
        *error = absent;
        return false;
    }
    const QString folder = QDir(wanted.folder).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // startOn() reads everything but the ports from `setup`, so this has to be filled before the
    // first attempt.
    setup = wanted;
    setup.nginx = nginx;
    setup.folder = folder;
    // With both ports fixed, another attempt would only repeat the same pair; when either is 0,
    // each round picks a new one.
    const int attempts = wanted.port != 0 && wanted.publishPort != 0 ? 1 : kPortAttempts;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const quint16 port = portFor(wanted.port, 0);
        const quint16 publishPort = portFor(wanted.publishPort, port);
        if (port != 0 && publishPort != 0 && startOn(port, publishPort, error)) {
            // Replaces a 0 with the number really in use, so that startAgain() comes back on the
            // same ports.
            setup.port = port;
            setup.publishPort = publishPort;
            return true;
        }
    }
    return false;
}

bool RtmpServer::startOn(quint16 port, quint16 publishPort, QString* error) {
    const QString& folder = setup.folder;
    const QString conf = folder + QStringLiteral("/nginx.conf");
    QFile file(conf);
    // Filled by position, so the order must follow the fields of NginxConfiguration::Values.
    const NginxConfiguration::Values values{folder,
                                            port,
                                            publishPort,
                                            modules.rtmp,
                                            modules.stream,
                                            setup.application,
                                            setup.publishGate,
                                            setup.logLevel,
                                            setup.viewersPerAddress,
                                            NginxConnectionBudget::ofThisProcess(setup.viewers)};
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(NginxConfiguration::text(values).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(conf);
        return false;
    }
    // Flushes the buffered text to disk before nginx reads it.
    file.close();
    const QString pidFile = folder + QStringLiteral("/nginx.pid");
    // The poll below takes this file as a sign that nginx is up, so one left by an earlier child
    // must not be there.
    QFile::remove(pidFile);
    QFile::remove(folder + QStringLiteral("/error.log"));  // so its last problem is this start's
    const QString nginx = setup.nginx;
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    // nginx ends with the studio even when the studio is killed.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -e: the log before the configuration is read goes into the folder too, not to /var/log.
    process->start(nginx, {QStringLiteral("-p"), folder + QLatin1Char('/'), QStringLiteral("-e"),
                           folder + QStringLiteral("/error.log"), QStringLiteral("-c"), conf});
    if (!process->waitForStarted(kStartMs)) {
        *error = QStringLiteral("cannot run %1: %2").arg(nginx, process->errorString());
        process.reset();
        return false;
    }
    // nginx writes its pid file once it holds its listening socket; the port is its own when
    // every socket listening on it is one of nginx's.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // waitForFinished(20) is also the pause between polls: it returns early if nginx exits,
        // otherwise after 20 ms.
        if (process->state() == QProcess::NotRunning || process->waitForFinished(20)) {
            *error = QStringLiteral("nginx could not serve RTMP on 127.0.0.1 ports %1 and %2: %3")
                         .arg(port)
                         .arg(publishPort)
                         .arg(lastProblem(folder + QStringLiteral("/error.log")));
            process.reset();
            return false;
        }
        if (readPid(pidFile) == process->processId() && PortOwnership::ownedBy(process->processId(), port) &&
            PortOwnership::ownedBy(process->processId(), publishPort)) {
            // Both ports are stored before the pid, so a thread that sees the new pid also sees
            // its ports.
            listening = port;
            publishing = publishPort;
            childPid = process->processId();
            runningFor.start();
            // Connected only once nginx serves: an exit during startup is reported through `error`
            // and arms no restart here.
            connect(process.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus exitStatus) {
                childEnded(exitCode, exitStatus == QProcess::CrashExit);
            });
            return true;
        }
    }
    *error = QStringLiteral("nginx did not listen on 127.0.0.1 ports %1 and %2 within %3 s")
                 .arg(port)
                 .arg(publishPort)
                 .arg(kStartMs / 1000);
    endChild();
    return false;
}

void RtmpServer::childEnded(int exitCode, bool crashed) {
    // Makes running() and serving() false at once, while the old pid is kept for the log.
    const qint64 pid = childPid.exchange(0);
    lastExit = crashed ? QStringLiteral("killed by signal %1").arg(exitCode)
                       : QStringLiteral("exited with status %1").arg(exitCode);
    // The finished signal is still being delivered: the process object goes once it returns.
    process->disconnect(this);
    process.release()->deleteLater();
    // After a run of 40 s the wait is 250 ms; if the next children end soon, it becomes 500 ms, 1
    // s, 2 s and so on up to 30 s.
    const RestartBackoff::Duration delay = backoff.next(RestartBackoff::Duration(runningFor.elapsed()));
    qCWarning(lcRtmp).noquote() << QStringLiteral("the RTMP server (nginx, pid %1) ended: %2; starting it again in %3")
                                       .arg(pid)
                                       .arg(lastExit, seconds(delay));
    restartTimer.start(delay);
}

void RtmpServer::startAgain() {
    QString error;
    if (startOn(static_cast<quint16>(setup.port), static_cast<quint16>(setup.publishPort), &error)) {
        // Only starts that succeeded count; failed attempts lengthen the delay instead.
        ++restarts;
        qCWarning(lcRtmp).noquote() << QStringLiteral("the RTMP server runs again (nginx, pid %1; restart %2)")
                                           .arg(childPid.load())
                                           .arg(restarts);
        return;
    }
    // A run of 0 never counts as healthy, so each failed attempt doubles the wait until the limit.
    const RestartBackoff::Duration delay = backoff.next(RestartBackoff::Duration(0));
    qCWarning(lcRtmp).noquote()
        << QStringLiteral("the RTMP server could not start again: %1; next attempt in %2").arg(error, seconds(delay));
    restartTimer.start(delay);
}

void RtmpServer::stop() {
    stoppedOnPurpose = true;
    // The child may already have ended with a restart pending, and endChild() alone would not
    // cancel that.
    restartTimer.stop();
    endChild();
}

void RtmpServer::endChild() {
    // Cleared before nginx is told to end, so serving() no longer vouches for ports that are about
    // to close.
    childPid = 0;
    if (!process)
        return;
    // Without this, the finished signal of a deliberate end would reach childEnded() and arm a
    // restart.
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        // SIGTERM comes first; a child still alive after kStopMs is killed, and the second wait
        // collects it before the object is destroyed.
        if (!process->waitForFinished(kStopMs)) {
            process->kill();
            process->waitForFinished(kStopMs);
        }
    }
    process.reset();
}

}  // namespace roulette::studio

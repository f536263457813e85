/*
 * Runs nginx with its RTMP module as a child process that serves one live application on loopback.
 * start finds the binary and the module and settles the port; startOn then writes a new
 * configuration, launches nginx and waits for its pid file as proof that it listens. The calls
 * block the calling thread while they wait. A running server has to be stopped before start is
 * called again, because startOn replaces process; stop clears both process and listening.
 */
#include "camera/RtmpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <sys/prctl.h>

#include <csignal>

namespace roulette::studio {

namespace {

constexpr int kPortAttempts = 5;
// Used for two waits in a row, the launch and then the pid file, so a failing startOn can take
// about 10 seconds.
constexpr int kStartMs = 5000;
constexpr int kStopMs = 3000;

// Where Debian's libnginx-mod-rtmp installs the module.
const char* const kModulePaths[] = {
    "/usr/lib/nginx/modules/ngx_rtmp_module.so",
    "/usr/share/nginx/modules/ngx_rtmp_module.so",
};

// Port 0 lets the system choose. The probe closes on return, so another program can take the port
// before nginx does; that is why start tries several times.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// "daemon off" and "master_process off" keep nginx in the one process that QProcess started.
// startOn depends on this: it compares the number in nginx.pid with the child's own process id.
QString configuration(quint16 port, const QString& module, const RtmpServer::Setup& setup) {
    const QString folder = QDir(setup.folder).absolutePath();
    return QStringLiteral(
               "# Written by roulette-studio at every start; nginx runs as its child.\n"
               "load_module %1;\n"
               "daemon off;\n"
               "master_process off;\n"
               "worker_processes 1;\n"
               "pid %2/nginx.pid;\n"
               "error_log %2/error.log info;\n"
               "events {\n"
               "    worker_connections 256;\n"
               "}\n"
               "rtmp {\n"
               "    server {\n"
               "        listen 127.0.0.1:%3;\n"
               "        chunk_size 4096;\n"
               "        application %4 {\n"
               "            live on;\n"
               "            idle_streams off;\n"
               "            play_restart on;\n"
               "            wait_key on;\n"
               "            wait_video on;\n"
               "            meta copy;\n"
               "            drop_idle_publisher 5s;\n"
               "            allow publish 127.0.0.1;\n"
               "            deny publish all;\n"
               "            allow play all;\n"
               "        }\n"
               "    }\n"
               "}\n")
        .arg(module, folder)
        .arg(port)
        .arg(setup.application);
}

// Gives 0 for a file that is missing, empty or not a number. No running child has that id, so the
// caller takes it as "not ready yet" and looks again.
qint64 readPid(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().trimmed().toLongLong();
}

// The last serious line of nginx's log, where it says why it stopped.
QString lastProblem(const QString& log) {
    QFile file(log);
    QString found;
    if (file.open(QIODevice::ReadOnly)) {
        // Each match overwrites the one before, so the latest is kept. Without a match, or without
        // a log, the message names the log file instead.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.contains("[emerg]") || line.contains("[alert]") || line.contains("[crit]"))
                found = QString::fromLocal8Bit(line.trimmed());
        }
    }
    return found.isEmpty() ? QStringLiteral("see ") + log : found;
}

}  // namespace

RtmpServer::RtmpServer() = default;

RtmpServer::~RtmpServer() {
    stop();
}

qint64 RtmpServer::processId() const {
    return process ? process->processId() : 0;
}

// Returns an empty string when both are found, else the reason for the user. A path given in
// nginxSetting is checked as a file and not searched for on the PATH; *module is written only on
// success.
QString RtmpServer::missing(const QString& nginxSetting, QString* nginx, QString* module) {
    *nginx = nginxSetting;
    if (nginx->isEmpty()) {
        *nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"));
        // A second search, because /usr/sbin is often not on an ordinary user's PATH.
        if (nginx->isEmpty())
            *nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    }
    if (nginx->isEmpty() || !QFileInfo(*nginx).isExecutable())
        return QStringLiteral("nginx not found%1 (install nginx and libnginx-mod-rtmp)")
            .arg(nginxSetting.isEmpty() ? QString() : QStringLiteral(" at ") + nginxSetting);
    for (const char* path : kModulePaths) {
        if (QFileInfo::exists(QString::fromLatin1(path))) {
            *module = QString::fromLatin1(path);
            return {};
        }
    }
    return QStringLiteral("the nginx RTMP module is not installed (install libnginx-mod-rtmp)");
}

bool RtmpServer::start(const RtmpServer::Setup& setup, QString* error) {
    QString nginx;
    QString module;
    if (const QString absent = missing(setup.nginx, &nginx, &module); !absent.isEmpty()) {
        *error = absent;
        return false;
    }
    if (!QDir().mkpath(setup.folder)) {
        *error = QStringLiteral("cannot create %1").arg(setup.folder);
        return false;
    }
    // A port the caller named gets a single try, since moving to another would break what clients
    // were told. Only port 0 goes through the loop, with a new free port each time, up to five.
    if (setup.port != 0)
        return startOn(static_cast<quint16>(setup.port), nginx, module, setup, error);
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        const quint16 port = freePort();
        if (port != 0 && startOn(port, nginx, module, setup, error))
            return true;
    }
    return false;
}

bool RtmpServer::startOn(quint16 port, const QString& nginx, const QString& module, const Setup& setup,
                         QString* error) {
    const QString folder = QDir(setup.folder).absolutePath();
    const QString conf = folder + QStringLiteral("/nginx.conf");
    QFile file(conf);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(configuration(port, module, setup).toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(conf);
        return false;
    }
    // Closing flushes the configuration to disk before nginx is started to read it.
    file.close();
    const QString pidFile = folder + QStringLiteral("/nginx.pid");
    // A pid file left by an earlier run must not be mistaken for the new process's sign that it is
    // ready.
    QFile::remove(pidFile);
    QFile::remove(folder + QStringLiteral("/error.log"));  // so its last problem is this start's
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
    // nginx writes its pid file once it holds its listening socket: the port is then its own.
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        // The state is tested first because waitForFinished also returns false for a process that
        // has already ended. The 20 ms wait sets the pace of the loop too, about 250 looks within
        // the 5000 ms.
        if (process->state() == QProcess::NotRunning || process->waitForFinished(20)) {
            *error = QStringLiteral("nginx could not serve RTMP on 127.0.0.1 port %1: %2")
                         .arg(port)
                         .arg(lastProblem(folder + QStringLiteral("/error.log")));
            process.reset();
            return false;
        }
        if (readPid(pidFile) == process->processId()) {
            listening = port;
            return true;
        }
    }
    *error = QStringLiteral("nginx did not listen on 127.0.0.1 port %1 within %2 s").arg(port).arg(kStartMs / 1000);
    // nginx is still running at this point, so it is ended here and not left holding the folder or
    // a late port.
    stop();
    return false;
}

// Does nothing without a process, so it can be called twice and from the destructor. SIGTERM gets
// 3 seconds to work, then SIGKILL follows with a wait of up to 3 more.
void RtmpServer::stop() {
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kStopMs)) {
            process->kill();
            process->waitForFinished(kStopMs);
        }
    }
    process.reset();
    listening = 0;
}

}  // namespace roulette::studio

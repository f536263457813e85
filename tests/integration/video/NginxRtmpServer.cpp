#include "integration/video/NginxRtmpServer.h"

#include "support/WaitUntil.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

namespace roulette::test {
namespace {

constexpr const char* kModule = "/usr/lib/nginx/modules/ngx_rtmp_module.so";
constexpr const char* kNginx = "/usr/sbin/nginx";

std::uint16_t freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    return probe.serverPort();
}

bool accepts(std::uint16_t port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool up = socket.waitForConnected(200);
    socket.abort();
    return up;
}

}  // namespace

NginxRtmpServer::NginxRtmpServer(std::string application) : app(std::move(application)) {
    if (!QFile::exists(kNginx) || !QFile::exists(kModule)) {
        throw std::runtime_error("nginx or libnginx-mod-rtmp is not installed");
    }
    listeningPort = freePort();
    writeConfiguration();
    start();
}

NginxRtmpServer::~NginxRtmpServer() {
    stop();
}

void NginxRtmpServer::writeConfiguration() const {
    const std::string dir = folder.path().toStdString();
    const std::string text = std::string("load_module ") + kModule + ";\n" +
                             "daemon off;\nmaster_process off;\n"
                             "pid " +
                             dir +
                             "/nginx.pid;\n"
                             "error_log " +
                             dir +
                             "/error.log info;\n"
                             "events { worker_connections 64; }\n"
                             "rtmp {\n  server {\n    listen 127.0.0.1:" +
                             std::to_string(listeningPort) +
                             ";\n"
                             "    application " +
                             app +
                             " {\n"
                             "      live on;\n      idle_streams off;\n      play_restart on;\n"
                             "      wait_key on;\n      wait_video on;\n      meta copy;\n"
                             "      drop_idle_publisher 5s;\n    }\n  }\n}\n";
    QFile file(folder.filePath(QStringLiteral("nginx.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0) {
        throw std::runtime_error("cannot write the nginx configuration");
    }
}

void NginxRtmpServer::start() {
    stop();
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QString::fromLatin1(kNginx), {QStringLiteral("-p"), folder.path(), QStringLiteral("-c"),
                                                 folder.filePath(QStringLiteral("nginx.conf")), QStringLiteral("-e"),
                                                 folder.filePath(QStringLiteral("error.log"))});
    if (!process->waitForStarted(5000)) {
        throw std::runtime_error("nginx does not start");
    }
    const bool up = waitUntil([this] { return process->state() != QProcess::Running || accepts(listeningPort); },
                              std::chrono::milliseconds(10000));
    if (!up || process->state() != QProcess::Running) {
        throw std::runtime_error("nginx does not listen on port " + std::to_string(listeningPort) + ": " + log());
    }
}

void NginxRtmpServer::stop() {
    if (!process) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    process.reset();
}

std::string NginxRtmpServer::url() const {
    return "rtmp://127.0.0.1:" + std::to_string(listeningPort) + "/" + app;
}

std::string NginxRtmpServer::log() const {
    QFile file(folder.filePath(QStringLiteral("error.log")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

bool NginxRtmpServer::waitForLog(const std::string& fragment, std::chrono::milliseconds timeout) const {
    return waitUntil([this, &fragment] { return log().find(fragment) != std::string::npos; }, timeout);
}

}  // namespace roulette::test

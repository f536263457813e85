#include "integration/video/NginxRtmpServer.h"

#include "support/WaitUntil.h"

#include <QFile>

#include <stdexcept>

namespace roulette::test {

NginxRtmpServer::NginxRtmpServer(std::string application) : app(std::move(application)) {
    QString nginx;
    QString module;
    const QString missing = studio::RtmpServer::missing({}, &nginx, &module);
    if (!missing.isEmpty()) {
        throw std::runtime_error(missing.toStdString());
    }
    startOn(0);
}

NginxRtmpServer::~NginxRtmpServer() {
    stop();
}

void NginxRtmpServer::start() {
    stop();
    startOn(listeningPort);
}

void NginxRtmpServer::startOn(std::uint16_t port) {
    QString error;
    studio::RtmpServer::Setup setup;
    setup.folder = folder.path();
    setup.port = port;
    setup.application = QString::fromStdString(app);
    setup.logLevel = QStringLiteral("info");
    if (!server.start(setup, &error)) {
        throw std::runtime_error(error.toStdString());
    }
    listeningPort = server.port();
}

void NginxRtmpServer::stop() {
    server.stop();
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

/*
 * Runs an RTMP server on loopback for tests by driving studio::RtmpServer from a temporary folder.
 * The constructor checks that nothing is missing, then starts on free ports; startOn() records the
 * ports obtained, which the URLs and later restarts use. Failures to start surface as
 * std::runtime_error.
 */
#include "integration/video/NginxRtmpServer.h"

#include "support/WaitUntil.h"

#include <QFile>

#include <stdexcept>

namespace roulette::test {

NginxRtmpServer::NginxRtmpServer(std::string application) : app(std::move(application)) {
    QString nginx;
    studio::RtmpServer::Modules modules;
    const QString missing = studio::RtmpServer::missing({}, &nginx, &modules);
    if (!missing.isEmpty()) {
        throw std::runtime_error(missing.toStdString());
    }
    startOn(0, 0);
}

NginxRtmpServer::~NginxRtmpServer() {
    stop();
}

void NginxRtmpServer::start() {
    // A server still running would hold the very ports the next line asks for again.
    stop();
    startOn(listeningPort, publishingPort);
}

void NginxRtmpServer::startOn(std::uint16_t port, std::uint16_t publishPort) {
    QString error;
    studio::RtmpServer::Setup setup;
    setup.folder = folder.path();
    setup.port = port;
    setup.publishPort = publishPort;
    setup.application = QString::fromStdString(app);
    setup.logLevel = QStringLiteral("info");
    if (!server.start(setup, &error)) {
        throw std::runtime_error(error.toStdString());
    }
    // Read back after the start, since a request for port 0 does not tell which port was taken.
    listeningPort = server.port();
    publishingPort = server.publishPort();
}

void NginxRtmpServer::stop() {
    server.stop();
}

std::string NginxRtmpServer::url() const {
    return "rtmp://127.0.0.1:" + std::to_string(listeningPort) + "/" + app;
}

std::string NginxRtmpServer::publishUrl() const {
    return "rtmp://127.0.0.1:" + std::to_string(publishingPort) + "/" + app;
}

std::string NginxRtmpServer::log() const {
    QFile file(folder.filePath(QStringLiteral("error.log")));
    if (!file.open(QIODevice::ReadOnly)) {
        // A log that cannot be opened reads as empty, so waitForLog() keeps polling until its
        // timeout.
        return {};
    }
    return file.readAll().toStdString();
}

bool NginxRtmpServer::waitForLog(const std::string& fragment, std::chrono::milliseconds timeout) const {
    // Each poll rereads the whole log, so a fragment written before this call matches too.
    return waitUntil([this, &fragment] { return log().find(fragment) != std::string::npos; }, timeout);
}

}  // namespace roulette::test

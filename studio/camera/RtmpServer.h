#pragma once

#include <QString>

#include <memory>

class QProcess;

namespace roulette::studio {

// The studio's own RTMP server: nginx with its RTMP module, run as a child process on
// loopback with a configuration written into `folder` (nginx.conf, its pid file and error
// log), and stopped with the studio. The child also ends if the studio dies, so no nginx
// outlives it.
//
// Port 0 picks a free port: a port the system just gave out is released and handed to
// nginx; should another program take it first, nginx cannot listen and exits, and the next
// free port is tried.
class RtmpServer {
public:
    struct Setup {
        QString nginx;   // the nginx binary; empty: found on the PATH or in /usr/sbin
        QString folder;  // where the configuration, pid file and log go
        int port = 1935;
        QString application;
    };

    RtmpServer();
    ~RtmpServer();
    RtmpServer(const RtmpServer&) = delete;
    RtmpServer& operator=(const RtmpServer&) = delete;

    // What of nginx and its RTMP module is missing, in words; empty when both are there.
    // `nginx` and `module` receive their paths when found.
    [[nodiscard]] static QString missing(const QString& nginxSetting, QString* nginx, QString* module);

    // Starts nginx and waits until it accepts connections. False with `error` set when it
    // cannot (nginx or its module missing, the port taken, nginx failing).
    [[nodiscard]] bool start(const Setup& setup, QString* error);
    // Stops nginx and waits for it to end.
    void stop();

    [[nodiscard]] quint16 port() const { return listening; }
    [[nodiscard]] qint64 processId() const;

private:
    [[nodiscard]] bool startOn(quint16 port, const QString& nginx, const QString& module, const Setup& setup,
                               QString* error);

    std::unique_ptr<QProcess> process;
    quint16 listening = 0;
};

}  // namespace roulette::studio

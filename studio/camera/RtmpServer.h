#pragma once

#include "camera/RestartBackoff.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

class QProcess;

namespace roulette::studio {

// The studio's own RTMP server: nginx with its RTMP and stream modules, run as a child process
// on loopback with a configuration written into `folder` (nginx.conf, its pid file, error log
// and socket; see NginxConfiguration), and stopped with the studio. Viewers play on `port`,
// within limits per address and in all; the camera publishes on `publishPort`. The child also ends if the studio dies,
// so no nginx outlives it. A child that ends without being told to is started again on the same port, after a delay
// that grows while it keeps failing (RestartBackoff); a stop on purpose stays stopped until start() is called again.
//
// Only a publish that the gate at `publishGate` lets in is served (nginx-rtmp's on_publish),
// and serving() tells whether what listens on both ports is this server's own child, so that
// nothing is ever published to a process that took a port while nginx was down.
//
// Port 0 picks a free port: a port the system just gave out is released and handed to
// nginx; should another program take it first, nginx cannot listen and exits, and the next
// free port is tried.
class RtmpServer : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString nginx;        // the nginx binary; empty: found on the PATH or in /usr/sbin
        QString folder;       // where the configuration, pid file and log go
        int port = 1935;      // the viewers' port
        int publishPort = 0;  // the camera's
        QString application;
        // Viewers' connections from one address; and in all (0: as many as the machine allows).
        int viewersPerAddress = 32;
        int viewers = 0;
        // The URL nginx asks whether a publish may go ahead; empty: any publish from loopback.
        QString publishGate;
        // nginx's log level; "info" logs every publish URL with its query, so only for a server
        // whose publishes carry no key.
        QString logLevel = QStringLiteral("notice");
    };
    struct Status {
        bool running = false;
        qint64 pid = 0;        // 0 while not running
        int restarts = 0;      // starts after a child that ended on its own
        QString lastExit;      // how the last child ended, in words; empty while none ended
        bool stopped = false;  // stopped on purpose (and so not started again)
    };

    explicit RtmpServer(QObject* parent = nullptr);
    ~RtmpServer() override;
    RtmpServer(const RtmpServer&) = delete;
    RtmpServer& operator=(const RtmpServer&) = delete;

    // The modules nginx loads.
    struct Modules {
        QString rtmp;
        QString stream;
    };

    // What of nginx and its RTMP and stream modules is missing, in words; empty when all are
    // there. `nginx` and `modules` receive their paths when found.
    [[nodiscard]] static QString missing(const QString& nginxSetting, QString* nginx, Modules* modules);

    // Starts nginx and waits until it accepts connections. False with `error` set when it
    // cannot (nginx or its module missing, the port taken, nginx failing). Once started, the
    // port stays the same for every later start.
    [[nodiscard]] bool start(const Setup& setup, QString* error);
    // Stops nginx on purpose and waits for it to end; it is not started again until start().
    void stop();

    // The viewers' port and the camera's while nginx runs, else 0.
    [[nodiscard]] quint16 port() const { return running() ? listening.load() : 0; }
    [[nodiscard]] quint16 publishPort() const { return running() ? publishing.load() : 0; }
    [[nodiscard]] qint64 processId() const { return childPid.load(); }
    [[nodiscard]] bool running() const { return childPid.load() != 0; }
    [[nodiscard]] Status status() const;
    // Whether every socket listening on either port is the running child's own; safe on any thread.
    [[nodiscard]] bool serving() const;

private:
    [[nodiscard]] bool startOn(quint16 port, quint16 publishPort, QString* error);
    void childEnded(int exitCode, bool crashed);
    void startAgain();
    void endChild();

    Setup setup;
    Modules modules;
    std::unique_ptr<QProcess> process;
    std::atomic<quint16> listening{0};
    std::atomic<quint16> publishing{0};
    std::atomic<qint64> childPid{0};
    QElapsedTimer runningFor;
    RestartBackoff backoff;
    QTimer restartTimer;
    int restarts = 0;
    QString lastExit;
    bool stoppedOnPurpose = false;
};

}  // namespace roulette::studio

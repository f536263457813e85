#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QProcess;

namespace roulette::test {

// The real roulette-studio executable, started for one test on free loopback ports with a
// temporary data folder (kept across restart()), fast games (one protocol second is 50 ms
// unless the arguments say otherwise), its camera's RTMP server on a free port, and stopped
// with SIGTERM at the end.
class StudioProcess {
public:
    struct Reply {
        int status = 0;        // HTTP status; 0 when no answer came
        int networkError = 0;  // QNetworkReply::NetworkError
        QByteArray body;
    };

    explicit StudioProcess(QStringList arguments = {});
    ~StudioProcess();
    StudioProcess(const StudioProcess&) = delete;
    StudioProcess& operator=(const StudioProcess&) = delete;

    // Starts the studio and reads its ports line; throws std::runtime_error on failure.
    void start();
    // The running studio's process id; 0 when it is not running.
    [[nodiscard]] qint64 pid() const;
    // Stops it with `signal` (SIGTERM unless named); returns its exit code (-1 when it had to be
    // killed or ended by the signal).
    int stop(int signal = SIGTERM);
    void restart() {
        (void)stop();
        start();
    }

    [[nodiscard]] QString dataDir() const { return data.path(); }
    [[nodiscard]] QString caFile() const { return data.path() + QStringLiteral("/ca.pem"); }
    [[nodiscard]] quint16 httpsPort() const { return https; }
    [[nodiscard]] quint16 socketPort() const { return socket; }
    [[nodiscard]] quint16 controlPort() const { return control; }
    [[nodiscard]] quint16 rtmpPort() const { return rtmp; }  // 0: no camera
    // A value of operator.ini or client.ini in the data folder.
    [[nodiscard]] QString setting(const QString& file, const QString& key) const;
    // Everything the process wrote to standard output and standard error so far.
    [[nodiscard]] QByteArray output();

    // Runs `roulette-studio --data <folder> --add-user NAME` with the password on stdin.
    [[nodiscard]] int addUser(const QString& name, const QString& password, const QStringList& extra = {});

    // A casino client: HTTPS with the studio's CA, with its own cookie jar.
    class Casino {
    public:
        explicit Casino(const StudioProcess& studio);
        ~Casino();
        [[nodiscard]] Reply get(const QString& pathAndQuery);
        [[nodiscard]] Reply post(const QString& path, const QList<QPair<QString, QString>>& form);
        // Sends a GET and abandons it (aborts) once `abandonWhen` holds (at most 10 s).
        void getAndAbandon(const QString& pathAndQuery, const std::function<bool()>& abandonWhen);

    private:
        const StudioProcess& studio;
        std::unique_ptr<QNetworkAccessManager> manager;
    };

    // The control API with the token from the data folder; fails the test on an error.
    [[nodiscard]] QJsonDocument controlGet(const QString& pathAndQuery);
    [[nodiscard]] QJsonDocument controlPost(const QString& path, const QJsonObject& body = {});
    // Any control request with the token, its reply whatever the status.
    [[nodiscard]] Reply controlSend(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return controlRequest(method, path, QJsonDocument(body).toJson(QJsonDocument::Compact), true);
    }
    // The control API without the token: its HTTP status.
    [[nodiscard]] int controlStatusWithoutToken(const QString& path);

    // Waits until a game is open for betting and returns its id (empty on timeout).
    [[nodiscard]] QString waitForBettingOpen();
    // Waits until game `gameId` is no longer open for betting.
    [[nodiscard]] bool waitForBettingClosed(const QString& gameId);
    // Waits until the wallet has recorded a result or cancellation for `gameId`.
    [[nodiscard]] bool waitForGameRecorded(const QString& gameId);
    // The key the studio announced and lists game `gameId`'s result by, once the game was
    // recorded; empty before.
    [[nodiscard]] QString resultKeyOf(const QString& gameId);

private:
    [[nodiscard]] Reply controlRequest(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
                                       bool withToken);

    QStringList extraArguments;
    QTemporaryDir data;
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QNetworkAccessManager> controlManager;
    QByteArray captured;
    quint16 https = 0;
    quint16 socket = 0;
    quint16 control = 0;
    quint16 rtmp = 0;
};

}  // namespace roulette::test

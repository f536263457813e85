#pragma once

#include "app/StudioOptions.h"
#include "camera/RtmpServer.h"
#include "platform/Scheduler.h"
#include "platform/Timer.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

namespace roulette::studio {

class BetBook;
class BetQueue;
class CasinoRoutes;
class ControlRoutes;
class FaultInjector;
class GameServer;
class HttpEndpoint;
class RemoteLog;
class PlayerIds;
class PublishGate;
class RequestLog;
class SessionStore;
class SiteRoutes;
class TableCamera;
class TableRound;
class Wallet;
class WalletDatabase;
class WalletPlayerDirectory;
class WalletSettledWinnings;
struct OperatorSecrets;

// The whole studio on one event loop: the wallet, the table's round loop, the game server,
// the casino web server and site (HTTPS) and the control API (plain HTTP, loopback). The
// wallet settles every result and refunds every cancelled game of the round loop; bets that
// were open when a previous run stopped are refunded at start.
class Studio : public QObject {
    Q_OBJECT
public:
    explicit Studio(StudioOptions options, QObject* parent = nullptr);
    ~Studio() override;

    // Opens the data folder and the wallet, makes the TLS material and the operator secrets
    // when missing, listens on every port, writes client.ini and starts the round loop.
    // False with `error` set when any of it fails.
    [[nodiscard]] bool start(QString* error);

    // {"https_port":N,"socket_port":N,"control_port":N,"rtmp_port":N,"data":"DIR"}; rtmp_port is 0
    // without a camera.
    [[nodiscard]] QByteArray portsLine() const;

    // Adds a real-play account to the wallet in `dataDir` and returns; for --add-user. An
    // `openingBalance` is deposited on it at once.
    [[nodiscard]] static bool addUser(const QString& dataDir, const QString& name, const QString& password,
                                      std::optional<Money> openingBalance, QString* error);

private:
    [[nodiscard]] bool openWallet(QString* error);
    [[nodiscard]] bool startWeb(QString* error);
    [[nodiscard]] bool startControl(QString* error);
    // Starts the RTMP server and the camera. False only for a fault of this studio (the port
    // asked for taken); nginx or its module missing prints one line and leaves the camera off.
    [[nodiscard]] bool startCamera(QString* error);
    // The video server as the settings document and client.ini name it.
    [[nodiscard]] QString videoServer() const;

    StudioOptions options;
    QString dataDir;
    quint16 httpsPort = 0;
    quint16 socketPort = 0;
    quint16 controlPort = 0;
    quint16 rtmpPort = 0;         // the viewers' port of the camera's RTMP server
    quint16 rtmpPublishPort = 0;  // the port the camera publishes on
    QString rtmpUrl;              // the viewers' application, "rtmp://127.0.0.1:PORT/APPLICATION"; empty without camera

    std::unique_ptr<OperatorSecrets> secrets;
    std::unique_ptr<PlayerIds> ids;
    std::unique_ptr<WalletDatabase> database;
    std::unique_ptr<Wallet> wallet;
    std::unique_ptr<SessionStore> sessions;
    std::unique_ptr<BetBook> bets;
    std::unique_ptr<WalletPlayerDirectory> directory;
    std::unique_ptr<WalletSettledWinnings> settledWinnings;
    std::unique_ptr<RemoteLog> remoteLog;
    std::unique_ptr<RequestLog> requestLog;
    std::unique_ptr<FaultInjector> faults;
    std::unique_ptr<CasinoRoutes> casino;
    std::unique_ptr<SiteRoutes> site;
    std::unique_ptr<ControlRoutes> control;
    std::unique_ptr<Scheduler> clock;    // times the round loop
    std::unique_ptr<BetQueue> betQueue;  // on the clock, so it goes first
    TableRound* round = nullptr;
    GameServer* gameServer = nullptr;
    std::unique_ptr<HttpEndpoint> web;
    std::unique_ptr<HttpEndpoint> controlEndpoint;
    std::unique_ptr<PublishGate> publishGate;  // answers the RTMP server's publish checks
    std::unique_ptr<RtmpServer> rtmp;
    RtmpServer::Setup rtmpSetup;      // how the camera's RTMP server was started, to start it again
    std::unique_ptr<Timer> reaccept;  // lets game connections in again after a refusal for a while
    TableCamera* camera = nullptr;
};

}  // namespace roulette::studio

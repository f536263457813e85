/*
 * Builds the whole studio in one process and wires its parts together: the wallet database, the
 * table round, the game server, the camera with its RTMP server, the HTTPS site and the control
 * API. start() brings them up in order of need and starts the round only once the listeners have
 * their ports and client.ini is written. From then on the round's signals settle or cancel the
 * bets, while the web and control handlers read the same round, wallet and camera through lambdas.
 * Those lambdas hold plain pointers into this object, so the order of destruction matters as much
 * as the order of creation.
 */
#include "app/Studio.h"

#include "app/AssetsFolder.h"
#include "app/ClientSettings.h"
#include "camera/PublishGate.h"
#include "camera/RtmpServer.h"
#include "camera/TableCamera.h"
#include "control/ControlRoutes.h"
#include "game/GameServer.h"
#include "game/ResultKey.h"
#include "game/TableRound.h"
#include "platform/qt/QtScheduler.h"
#include "security/OperatorSecrets.h"
#include "security/PlayerIds.h"
#include "security/TlsMaterial.h"
#include "wallet/BetBook.h"
#include "wallet/BetQueue.h"
#include "wallet/SessionStore.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"
#include "wallet/WalletPlayerDirectory.h"
#include "wallet/WalletSettledWinnings.h"
#include "web/CasinoDocuments.h"
#include "web/CasinoRoutes.h"
#include "web/FaultInjector.h"
#include "web/HttpEndpoint.h"
#include "web/RemoteLog.h"
#include "web/RequestLog.h"
#include "web/SiteRoutes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>

#include <cstdio>

namespace roulette::studio {

namespace {

// Given to each Wallet opened here, so a studio that serves and one that only adds a user work
// with the same amount.
const Money kFreePlayBalance = Money::whole(1000);
// The application the client plays from ("rtmp://" + server + "/" + application).
const char* const kVideoApplication = "tarvolivecasinolive-live";

// The address clients use: a wildcard listener is reached on loopback.
QString clientHost(const QString& host) {
    // Text that does not parse as an address, such as a host name, matches none of the wildcards
    // and is returned as it came.
    const QHostAddress address(host);
    if (address == QHostAddress::AnyIPv4 || address == QHostAddress::Any || address == QHostAddress::AnyIPv6) {
        return QStringLiteral("127.0.0.1");
    }
    return host;
}

bool makeDataDir(const QString& path, QString* error) {
    if (!QDir().mkpath(path)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(path);
        return false;
    }
    // mkpath() also succeeds on a folder that already exists, so an older, wider mode is narrowed
    // to 0700 at each start.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

}  // namespace

// The data folder is made absolute once, so the CA path written to client.ini holds from any
// working directory. It is read from the member `options`, since the parameter has been moved from
// by then; `options` must therefore be declared before `dataDir`.
Studio::Studio(StudioOptions studioOptions, QObject* parent)
    : QObject(parent), options(std::move(studioOptions)), dataDir(QDir(options.dataDir).absolutePath()) {}

Studio::~Studio() {
    // Listeners first, while everything they reach still exists; the camera before the
    // round it films and the server it publishes to.
    controlEndpoint.reset();
    // The timer's callback uses the game server, so the timer has to go before it.
    reaccept.reset();
    web.reset();
    // The camera, game server and round are children of this object, and QObject would delete them
    // only after the members are gone, although they were built on those members: the round on the
    // clock, the game server on the player directory. Deleting them here also takes them off the
    // parent's list, so none is deleted twice.
    delete camera;
    rtmp.reset();
    publishGate.reset();
    delete gameServer;
    delete round;
}

// Shared by start() and addUser(). The database comes first because the wallet, sessions and bets
// are all built on it, and the bets need the wallet too.
bool Studio::openWallet(QString* error) {
    database = std::make_unique<WalletDatabase>();
    if (!database->open(dataDir + QStringLiteral("/wallet.sqlite"), error))
        return false;
    QFile::setPermissions(dataDir + QStringLiteral("/wallet.sqlite"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    wallet = std::make_unique<Wallet>(*database, kFreePlayBalance);
    sessions = std::make_unique<SessionStore>(*database);
    bets = std::make_unique<BetBook>(*database, *wallet, TableRules::standard());
    return true;
}

// Uses a temporary Studio of which only the wallet is opened: no secrets, no round and no
// listeners. The account and its opening balance are two separate steps, so a failed deposit
// returns false with the account already in place, as the message says.
bool Studio::addUser(const QString& folder, const QString& name, const QString& password,
                     std::optional<Money> openingBalance, QString* error) {
    if (!makeDataDir(folder, error))
        return false;
    StudioOptions studioOptions;
    studioOptions.dataDir = folder;
    Studio studio(studioOptions);
    if (!studio.openWallet(error) || !studio.wallet->addAccount(name, password, error))
        return false;
    // No balance given differs from a balance of zero: the first skips the deposit, the second is
    // still passed to it.
    if (!openingBalance)
        return true;
    // addAccount() tells only whether it worked, so the id that the deposit needs is looked up by
    // name.
    const std::optional<PlayerRecord> account = studio.wallet->accountByName(name);
    if (!account || !studio.wallet->deposit(account->id, *openingBalance)) {
        *error = QStringLiteral("the account was added, but its opening balance could not be deposited");
        return false;
    }
    return true;
}

// Each step uses what earlier ones made, such as the player ids, which need a key from
// operator.ini. The first failure returns false with a message in *error and leaves what was built
// so far to the destructor.
bool Studio::start(QString* error) {
    if (!makeDataDir(dataDir, error))
        return false;
    secrets = std::make_unique<OperatorSecrets>();
    if (!secrets->loadOrCreate(dataDir + QStringLiteral("/operator.ini"), error))
        return false;
    ids = std::make_unique<PlayerIds>(secrets->playerIdKey.toStdString());
    if (!openWallet(error))
        return false;
    // Runs before there is a round or a listener, so the unfinished bets it finds belong to an
    // earlier run. Called later, it would also catch bets on the game being played.
    bets->refundUnfinished();
    sessions->purgeExpired();

    directory = std::make_unique<WalletPlayerDirectory>(*wallet, *sessions, *ids);
    settledWinnings = std::make_unique<WalletSettledWinnings>(*database, *wallet, *ids);
    remoteLog = std::make_unique<RemoteLog>();
    requestLog = std::make_unique<RequestLog>();
    faults = std::make_unique<FaultInjector>();

    clock = std::make_unique<QtScheduler>();
    round =
        new TableRound(*clock, {options.bettingSeconds, options.spinSeconds, options.pauseSeconds, options.cancelRate},
                       options.seed, this);
    round->setMillisecondsPerSecond(options.secondMs);
    // The wallet settles before the game server announces, so a balance asked for on the
    // announcement already holds the winnings.
    // Batches still waiting for their commit are taken before the game is closed.
    betQueue = std::make_unique<BetQueue>(*database, *bets, *clock);
    // Qt calls slots in the order they were connected, so both connections must stay ahead of the
    // construction of the game server from this round. Inside the slot, flush() comes before
    // settle() because a batch committed afterwards would miss the settlement of its own game.
    connect(round, &TableRound::resultDrawn, this, [this](const QString& gameId, int number) {
        betQueue->flush();
        bets->settle(gameId, number, round->gameNumber());
    });
    connect(round, &TableRound::gameCancelled, this, [this](const QString& gameId) {
        betQueue->flush();
        bets->cancel(gameId, round->gameNumber());
    });

    // The struct starts with its own defaults and each option replaces one only when given. An
    // explicit 0 counts as given and is passed on as 0.
    GameServerLimits gameLimits;
    gameLimits.maxConnections = options.maxGameConnections.value_or(gameLimits.maxConnections);
    gameLimits.maxUnsubscribed = options.maxUnsubscribedGameConnections.value_or(gameLimits.maxUnsubscribed);
    gameLimits.maxPerHost = options.maxGameConnectionsPerAddress.value_or(gameLimits.maxPerHost);
    gameLimits.maxPerPrefix = options.maxGameConnectionsPerPrefix.value_or(gameLimits.maxPerPrefix);
    gameServer = new GameServer(*round, *directory, *settledWinnings, this, gameLimits);
    // The port actually taken is kept, not the one asked for, since client.ini, the ports line and
    // the messages to clients depend on it. A result of 0 means that listening failed.
    socketPort = gameServer->listen(QHostAddress(options.host), static_cast<quint16>(options.socketPort));
    if (socketPort == 0) {
        *error =
            QStringLiteral("cannot listen for the game server on %1 port %2").arg(options.host).arg(options.socketPort);
        return false;
    }
    // The camera goes before the web because the casino routes are given videoServer(), which
    // includes the RTMP port only once that server has started.
    if (!startCamera(error) || !startWeb(error) || !startControl(error))
        return false;

    ClientSettings::Values client;
    client.host = clientHost(options.host);
    client.httpsPort = httpsPort;
    client.socketPort = socketPort;
    client.videoHost = videoServer();
    client.caFile = dataDir + QStringLiteral("/ca.pem");
    // Must follow the same option that decides in startWeb() whether the game server gets TLS, or
    // the client would speak the wrong protocol to it.
    client.socketTls = options.gameChannelTls;
    if (!ClientSettings::write(dataDir + QStringLiteral("/client.ini"), client, *secrets, error))
        return false;

    // Started last, so a start that fails on a port or a file never opens a game.
    round->start();
    if (camera)
        camera->start();
    return true;
}

// A studio can run without a camera: when it is switched off, or when missing() reports something,
// this returns true and leaves `rtmp` and `camera` unset, which the control routes test for. Only
// a gate or a server that fails to start makes it return false.
bool Studio::startCamera(QString* error) {
    if (!options.camera)
        return true;
    RtmpServer::Setup setup;
    setup.nginx = options.nginx;
    setup.folder = dataDir + QStringLiteral("/rtmp");
    setup.port = options.rtmpPort;
    setup.publishPort = options.rtmpPublishPort;
    setup.viewersPerAddress = options.videoConnectionsPerAddress;
    setup.viewers = options.videoConnections;
    setup.application = QString::fromLatin1(kVideoApplication);
    QString nginx;
    RtmpServer::Modules modules;
    if (const QString absent = RtmpServer::missing(options.nginx, &nginx, &modules); !absent.isEmpty()) {
        std::fprintf(stderr, "roulette-studio: no camera: %s\n", qPrintable(absent));
        return true;
    }
    publishGate = std::make_unique<PublishGate>();
    // The gate has to listen before the RTMP server starts, because its address is part of that
    // server's setup.
    if (!publishGate->listen()) {
        *error = QStringLiteral("cannot listen for the RTMP server's publish checks on 127.0.0.1");
        return false;
    }
    setup.publishGate = publishGate->publishUrl();
    // Kept for the control API, which starts the server again from this copy after a stop.
    rtmpSetup = setup;
    rtmp = std::make_unique<RtmpServer>();
    if (!rtmp->start(setup, error))
        return false;
    rtmpPort = rtmp->port();
    rtmpPublishPort = rtmp->publishPort();
    // The same lead sets the round's outcome notice and goes to the camera, so the two must not be
    // given different values.
    const Milliseconds lead(options.pictureLeadMs);
    round->setOutcomeNotice(TableCamera::outcomeNotice(lead));
    // Names and the high size come from CasinoDocuments, so the streams published here and the
    // constants the documents are built on cannot drift apart.
    const QList<TableCamera::Stream> streams = {
        {QString::fromLatin1(CasinoDocuments::kLowStream), QSize(320, 240), 300'000},
        {QString::fromLatin1(CasinoDocuments::kMediumStream), QSize(480, 360), 600'000},
        {QString::fromLatin1(CasinoDocuments::kHighStream),
         QSize(CasinoDocuments::kHighStreamWidth, CasinoDocuments::kHighStreamHeight), 1'000'000},
    };
    // The viewers' address, reported by the control API. The camera itself publishes to the other
    // port.
    rtmpUrl = QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(rtmpPort).arg(setup.application);
    camera =
        new TableCamera(*round, QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(rtmpPublishPort).arg(setup.application),
                        streams, lead, this);
    // The lambda holds a plain pointer to the server. It stays valid because the destructor
    // deletes the camera before `rtmp`, and because a restart through the control API reuses the
    // same object.
    camera->publishWith(publishGate->publishQuery(), [server = rtmp.get()] { return server->serving(); });
    return true;
}

QString Studio::videoServer() const {
    if (!options.videoHost.isEmpty())
        return options.videoHost;
    if (rtmpPort != 0)
        return QStringLiteral("%1:%2").arg(clientHost(options.host)).arg(rtmpPort);
    return clientHost(options.host);
}

bool Studio::startWeb(QString* error) {
    const QString binaryDir = QCoreApplication::applicationDirPath();
    // Only a search checks that the documents are present; a folder named by --assets is taken as
    // given.
    const QString assetsDir = options.assetsDir.isEmpty() ? AssetsFolder::find(binaryDir) : options.assetsDir;
    if (assetsDir.isEmpty()) {
        *error = QStringLiteral("%1 are neither at %2 from %3; name their folder with --assets")
                     .arg(AssetsFolder::documents().join(QStringLiteral(", ")),
                          AssetsFolder::searchPath().join(QStringLiteral(" nor at ")), binaryDir);
        return false;
    }
    TlsMaterial tls(dataDir);
    QStringList hosts = {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")};
    if (!hosts.contains(clientHost(options.host)))
        hosts.append(clientHost(options.host));
    if (!tls.ensure(hosts, error))
        return false;
    const std::optional<QSslConfiguration> tlsConfiguration = tls.serverConfiguration(error);
    if (!tlsConfiguration)
        return false;

    CasinoRoutes::Setup setup{
        *wallet,
        *sessions,
        *bets,
        *betQueue,
        *remoteLog,
        *ids,
        [this] {
            // Read from the round at each call, so a request is judged by the game and betting
            // state of that moment, not by those at start.
            return GameWindow{round->gameId(), round->bettingOpen()};
        },
        QString::fromLatin1(TableRound::kTableId),
        assetsDir,
        videoServer(),
        FreeLaunchLimits{options.freeLaunchesPerPrefix, options.freeLaunchRate},
    };
    casino = std::make_unique<CasinoRoutes>(setup);
    site = std::make_unique<SiteRoutes>(*wallet, *sessions, *secrets, *ids);
    web = std::make_unique<HttpEndpoint>(
        [this](const HttpRequest& request) {
            HttpReply reply;
            // The casino routes are asked first, and the site routes only when those decline. A
            // path both could answer therefore belongs to the casino.
            if (casino->handle(request, &reply) || site->handle(request, &reply))
                return reply;
            return HttpReply::text(404, "not found\n");
        },
        faults.get(), requestLog.get(), this);
    // Set before listen(), so no connection is taken without TLS.
    web->useTls(*tlsConfiguration);
    // The game server listens already but has accepted nothing: connections are taken on the
    // event loop, which runs once start() has returned.
    if (options.gameChannelTls)
        gameServer->useTls(*tlsConfiguration);
    httpsPort = web->listen(QHostAddress(options.host), static_cast<quint16>(options.httpsPort));
    if (httpsPort == 0) {
        *error = QStringLiteral("cannot listen for HTTPS on %1 port %2").arg(options.host).arg(options.httpsPort);
        return false;
    }
    return true;
}

// Fills a table of callbacks through which the control routes reach the round, camera, game server
// and RTMP server, then opens the endpoint for them. The callbacks run on later requests, so they
// see the state of that time and may use members created further down, such as `reaccept`.
bool Studio::startControl(QString* error) {
    ControlRoutes::Table table;
    table.phase = [this] {
        return QJsonObject{{QStringLiteral("phase"), round->phaseName()},
                           {QStringLiteral("game_id"), round->gameId()},
                           {QStringLiteral("result_id"), ResultKey::forGame(round->gameId())},
                           {QStringLiteral("game_number"), round->gameNumber()},
                           {QStringLiteral("betting_open"), round->bettingOpen()}};
    };
    table.camera = [this] {
        QJsonArray streams;
        QJsonArray rests;
        // Without a camera both lists stay empty and "camera" is false, so the answer keeps its
        // shape.
        if (camera) {
            for (qsizetype i = 0; i < camera->streams().size(); ++i) {
                const TableCamera::Stream& stream = camera->streams()[i];
                streams.append(QJsonObject{{QStringLiteral("name"), stream.name},
                                           {QStringLiteral("width"), stream.size.width()},
                                           {QStringLiteral("height"), stream.size.height()},
                                           {QStringLiteral("publishing"), camera->publishing(i)}});
            }
            for (const TableCamera::RestFrame& rest : camera->restFrames())
                rests.append(QJsonObject{{QStringLiteral("game_id"), rest.gameId},
                                         {QStringLiteral("result_id"), ResultKey::forGame(rest.gameId)},
                                         {QStringLiteral("game_number"), rest.gameNumber},
                                         {QStringLiteral("number"), rest.number},
                                         {QStringLiteral("timestamp_ms"), rest.timestampMs}});
        }
        return QJsonObject{{QStringLiteral("camera"), camera != nullptr},
                           {QStringLiteral("rtmp"), rtmpUrl},
                           {QStringLiteral("streams"), streams},
                           {QStringLiteral("rest_frames"), rests}};
    };
    table.games = [this](int count) {
        QJsonArray games;
        for (const BetBook::GameResult& game : bets->recentResults(count))
            games.append(QJsonObject{{QStringLiteral("game_id"), game.gameId},
                                     {QStringLiteral("result_id"), game.resultKey},
                                     {QStringLiteral("result"), game.result}});
        return games;
    };
    table.queueResults = [this](const QList<int>& numbers) { round->queueResults(numbers); };
    table.cancelGame = [this] { round->cancelCurrentGame(); };
    table.dropConnections = [this] { gameServer->dropAllConnections(); };
    table.handshakesDone = [this] { return web->handshakesDone(); };
    table.acceptConnections = [this](bool accept, int seconds) {
        // Stopped first on each call, or a timer from an earlier refusal could reopen the server
        // during a newer one. Refusing for 30 seconds sets a delay of 30000 ms; refusing for 0
        // lasts until the next call, and `seconds` has no effect when accepting.
        reaccept->stop();
        gameServer->setAcceptingConnections(accept);
        if (!accept && seconds > 0) {
            reaccept->setDelay(Milliseconds(seconds * 1000));
            reaccept->start();
        }
    };
    // The delay given here is replaced by setDelay() before each start.
    reaccept = std::make_unique<Timer>(*clock, Milliseconds(1000), 1);
    reaccept->onTimer = [this] { gameServer->setAcceptingConnections(true); };
    // Three answers: no value when this studio has no RTMP server, true when the wanted state is
    // reached, false with the reason in *why when a restart fails. Stopping keeps the object, so
    // the camera's pointer to it and the stored ports remain usable.
    table.rtmpRunning = [this](bool running, QString* why) -> std::optional<bool> {
        if (!rtmp)
            return std::nullopt;
        if (!running) {
            rtmp->stop();
            return true;
        }
        if (rtmp->running())
            return true;
        // The same ports again: client.ini and the settings document name the viewers', the
        // camera publishes to the other.
        RtmpServer::Setup again = rtmpSetup;
        again.port = rtmpPort;
        again.publishPort = rtmpPublishPort;
        return rtmp->start(again, why);
    };
    // "last_exit" is null while there is no exit text, and "pid" is present only while the server
    // runs.
    table.rtmpStatus = [this]() -> std::optional<QJsonObject> {
        if (!rtmp)
            return std::nullopt;
        const RtmpServer::Status status = rtmp->status();
        QJsonObject out{{QStringLiteral("running"), status.running},
                        {QStringLiteral("port"), rtmpPort},
                        {QStringLiteral("publish_port"), rtmpPublishPort},
                        {QStringLiteral("restarts"), status.restarts},
                        {QStringLiteral("stopped"), status.stopped},
                        {QStringLiteral("last_exit"), status.lastExit.isEmpty() ? QJsonValue() : status.lastExit}};
        if (status.running)
            out.insert(QStringLiteral("pid"), status.pid);
        return out;
    };
    control =
        std::make_unique<ControlRoutes>(secrets->controlToken, table, *faults, *wallet, *ids, *requestLog, *remoteLog);
    // No fault injector and no request log are passed, so faults set through this API cannot hit
    // the API itself, and its own requests stay out of the log it reports on.
    controlEndpoint = std::make_unique<HttpEndpoint>(
        [this](const HttpRequest& request) { return control->handle(request); }, nullptr, nullptr, this);
    controlPort =
        controlEndpoint->listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(options.controlPort));
    if (controlPort == 0) {
        *error = QStringLiteral("cannot listen for the control API on 127.0.0.1 port %1").arg(options.controlPort);
        return false;
    }
    return true;
}

// Compact JSON has no line breaks, so a reader can take it as one line. It holds the ports
// actually taken and is therefore complete only after start() has succeeded.
QByteArray Studio::portsLine() const {
    return QJsonDocument(QJsonObject{{QStringLiteral("https_port"), httpsPort},
                                     {QStringLiteral("socket_port"), socketPort},
                                     {QStringLiteral("control_port"), controlPort},
                                     {QStringLiteral("rtmp_port"), rtmpPort},
                                     {QStringLiteral("data"), dataDir}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace roulette::studio

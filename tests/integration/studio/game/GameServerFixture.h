#pragma once

#include "game/GameServer.h"
#include "game/PlayerDirectory.h"
#include "game/SettledWinnings.h"
#include "game/TableRound.h"
#include "integration/studio/game/GameTestClient.h"
#include "platform/qt/QtScheduler.h"
#include "support/TestCa.h"

#include <QFile>
#include <QHostAddress>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette::test::gameserver {

// The game server under test lives in the studio's namespace.
using namespace roulette::studio;

// The players a test lets in, each with the live session sessionOf(user); records the session
// ids it is asked about.
class FakePlayerDirectory : public PlayerDirectory {
public:
    bool knowsPlayer(const QString& userId, const QString& sessionId) const override {
        askedSessions.append(sessionId);
        return known.contains(userId) && (sessionId.isEmpty() || sessionId == sessionOf(userId));
    }
    [[nodiscard]] static QString sessionOf(const QString& userId) { return QStringLiteral("live-") + userId; }
    // A known player as its client names it on the channel.
    [[nodiscard]] static ChannelPlayer player(const std::string& userId) {
        return {userId, sessionOf(QString::fromStdString(userId)).toStdString()};
    }
    QSet<QString> known;
    mutable QStringList askedSessions;
};

// What the test's wallet settled: a win per player for every game; records what it is asked.
class FakeSettledWinnings : public SettledWinnings {
public:
    std::optional<SettledWin> settledWin(const QString& userId, const QString& gameId) const override {
        asked.append({userId, gameId});
        const auto found = wins.constFind(userId);
        return found == wins.constEnd() ? std::nullopt : std::optional<SettledWin>(*found);
    }
    QHash<QString, SettledWin> wins;
    mutable QList<QPair<QString, QString>> asked;
};

// A real game server on 127.0.0.1 and a free port over a table on the Qt clock whose protocol
// second lasts `kMsPerSecond` ms, so a game (11 s betting, 1 s spin, 2 s pause) takes 140 ms.
// A broadcast to more than four connections is written by several threads.
// The round is started by the test, after its clients have subscribed.
class StudioGameServer : public testing::Test {
protected:
    static constexpr int kMsPerSecond = 10;

    StudioGameServer()
        : round(clock, TableRound::Timing{11, 1, 2, 0.0}, 42), server(round, directory, settled, nullptr, limits()) {
        round.setMillisecondsPerSecond(kMsPerSecond);
        directory.known = {"alice", "bob"};
        port = server.listen(QHostAddress::LocalHost, 0);
    }

    // From now on the server speaks TLS with TestCa's server certificate, and new clients
    // verify it against TestCa's CA.
    void serveTls(HandshakeLimits handshakes = {}) {
        const TestCa& ca = TestCa::instance();
        QFile key(QString::fromStdString(ca.serverKeyFile()));
        ASSERT_TRUE(key.open(QIODevice::ReadOnly));
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate::fromPath(QString::fromStdString(ca.serverCertificateFile())).value(0));
        tls.setPrivateKey(QSslKey(&key, QSsl::Ec));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server.useTls(tls, handshakes);
        caFile = ca.caFile();
    }

    // The server's own limits, but a broadcast to more than 4 connections written by several
    // threads, as a large table's is.
    static GameServerLimits limits() {
        GameServerLimits limits;
        limits.connectionsPerWriter = 4;
        return limits;
    }

    // A new client, connected (the test fails when it cannot connect); over TLS once the
    // server serves it (caFile set).
    GameTestClient& connectClient() {
        clients.push_back(std::make_unique<GameTestClient>(port, caFile));
        EXPECT_TRUE(clients.back()->waitConnected());
        return *clients.back();
    }
    GameTestClient& subscribedClient(const std::string& userId) {
        GameTestClient& client = connectClient();
        EXPECT_TRUE(client.subscribe(FakePlayerDirectory::player(userId))) << userId;
        return client;
    }

    // Names of the messages from `from` on, a gamestate with its state ("gamestate:BETS_OPEN").
    static std::vector<std::string> namesOf(const std::vector<ServerMessage>& messages, std::size_t from = 0) {
        std::vector<std::string> names;
        for (std::size_t i = from; i < messages.size(); ++i) {
            const auto& m = messages[i];
            names.push_back(m.name == "gamestate" ? "gamestate:" + m.text : m.name);
        }
        return names;
    }

    FakePlayerDirectory directory;
    FakeSettledWinnings settled;
    QtScheduler clock;
    TableRound round;
    GameServer server;
    quint16 port = 0;
    std::string caFile;  // the CA the clients trust; empty: plain TCP
    std::vector<std::unique_ptr<GameTestClient>> clients;
};

}  // namespace roulette::test::gameserver

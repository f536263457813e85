#pragma once

#include "wallet/Money.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace roulette::studio {

// The command line of roulette-studio. Parsing never exits; the caller prints `error` and
// exits with code 2 when it is set.
struct StudioOptions {
    QString host = QStringLiteral("127.0.0.1");
    int httpsPort = 8443;
    int socketPort = 5654;
    bool gameChannelTls = true;  // false: the game channel is plain TCP
    int controlPort = 8444;
    int rtmpPort = 1935;      // the viewers' port
    int rtmpPublishPort = 0;  // the camera's; 0: a free one
    // The viewers' connections from one address, and in all (0: as many as the machine allows).
    int videoConnectionsPerAddress = 32;
    int videoConnections = 0;
    bool camera = true;
    QString nginx;  // the nginx binary; empty: found on the PATH or in /usr/sbin
    // How long before the number is announced the ball rests in the camera's picture: the part
    // of a player's picture lag (encoding, relay, decoding, the buffer beyond whole seconds)
    // that the client's result delay, in whole seconds of buffer, does not cover.
    int pictureLeadMs = 200;
    // The folder the client reads its settings from by default (client.ini).
    QString dataDir = QDir::homePath() + QStringLiteral("/.local/share/roulette-studio");
    QString assetsDir;  // language.xml and style.xml; empty: found from the binary (AssetsFolder)
    QString videoHost;  // empty: the host
    int bettingSeconds = 20;
    int spinSeconds = 5;
    int pauseSeconds = 4;
    double cancelRate = 0;
    std::optional<quint64> seed;
    int secondMs = 1000;
    // Game channel connections open at once; empty: the game server's own limit.
    std::optional<int> maxGameConnections;
    // New free-play players a minute from one address prefix, and a second from everyone.
    int freeLaunchesPerPrefix = 20;
    int freeLaunchRate = 5;
    // Of them, not on the table; from one address; from one IPv4 /24 or IPv6 /56. Empty: the
    // game server's own limits.
    std::optional<int> maxUnsubscribedGameConnections;
    std::optional<int> maxGameConnectionsPerAddress;
    std::optional<int> maxGameConnectionsPerPrefix;
    QString addUser;
    // What the account of --add-user starts with, as a deposit; empty: nothing.
    std::optional<Money> openingBalance;
    bool help = false;

    QString error;

    [[nodiscard]] static StudioOptions parse(const QStringList& arguments);
    [[nodiscard]] static QString usage();
};

}  // namespace roulette::studio

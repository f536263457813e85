#pragma once

#include <QString>

namespace roulette::studio {

struct OperatorSecrets;

// Writes client.ini in the data folder (mode 0600, it holds the operator credentials): the
// client's settings for this studio, so a client started with --config on it needs no typing.
//   FREE_PLAY_HOST, REAL_PLAY_HOST  "127.0.0.1:<https port>"
//   SITE_URL, MAIN_SITE_URL         the site on the same server
//   AFFILIATE_ID, DEFAULT_VIDEO_HOST, OPERATOR_ID, OPERATOR_PASSWORD, TERMINAL_ID
//   CA_FILE                         the studio's CA certificate
//   SOCKET_PORT                     the game server's port
//   SOCKET_TLS                      "on" when the game server speaks TLS, else "off"
class ClientSettings {
public:
    struct Values {
        QString host;  // the address clients reach the studio on
        quint16 httpsPort = 0;
        quint16 socketPort = 0;
        QString videoHost;
        QString caFile;
        bool socketTls = true;
    };

    [[nodiscard]] static bool write(const QString& path, const Values& values, const OperatorSecrets& secrets,
                                    QString* error);
};

}  // namespace roulette::studio

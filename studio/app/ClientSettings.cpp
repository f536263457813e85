/*
 * Builds the client's settings as KEY=VALUE lines from the studio's addresses and credentials,
 * then hands the whole text to OwnerOnlyFile in a single write.
 */
#include "app/ClientSettings.h"

#include "security/OperatorSecrets.h"
#include "security/OwnerOnlyFile.h"

#include <QStringList>

namespace roulette::studio {

bool ClientSettings::write(const QString& path, const Values& values, const OperatorSecrets& secrets, QString* error) {
    const QString server = QStringLiteral("%1:%2").arg(values.host).arg(values.httpsPort);
    const QString site = QStringLiteral("https://") + server;
    const QStringList lines = {
        QStringLiteral("# Client settings for the roulette-studio in this folder; written at every start."),
        QStringLiteral("FREE_PLAY_HOST=") + server,
        QStringLiteral("REAL_PLAY_HOST=") + server,
        QStringLiteral("SITE_URL=") + site,
        QStringLiteral("MAIN_SITE_URL=") + site + QStringLiteral("/"),
        QStringLiteral("AFFILIATE_ID=studio"),
        QStringLiteral("DEFAULT_VIDEO_HOST=") + values.videoHost,
        QStringLiteral("OPERATOR_ID=") + secrets.operatorId,
        QStringLiteral("OPERATOR_PASSWORD=") + secrets.operatorPassword,
        QStringLiteral("TERMINAL_ID=") + secrets.terminalId,
        QStringLiteral("CA_FILE=") + values.caFile,
        QStringLiteral("SOCKET_PORT=") + QString::number(values.socketPort),
        QStringLiteral("SOCKET_TLS=") + (values.socketTls ? QStringLiteral("on") : QStringLiteral("off")),
    };
    // join() puts line ends only between the lines, so the last line gets its own here.
    return OwnerOnlyFile::write(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error);
}

}  // namespace roulette::studio

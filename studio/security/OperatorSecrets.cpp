/*
 * Loads the secrets from KEY=value lines, generates whichever are still empty and writes the full
 * set back. A file that already holds all five is not rewritten; only its permissions are set
 * again. matches() compares against the values in memory, so loadOrCreate() has to succeed first.
 */
#include "security/OperatorSecrets.h"

#include "security/OwnerOnlyFile.h"
#include "security/SecretRandom.h"

#include <QFile>

namespace roulette::studio {

namespace {

constexpr std::string_view kLowerAndDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kDigits = "0123456789";

}  // namespace

bool OperatorSecrets::loadOrCreate(const QString& path, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // The split is at the first '=', so a value may contain more of them: "CONTROL_TOKEN =
        // ab=c" gives the value "ab=c". Lines without '=' or with nothing before it are skipped,
        // which covers the leading remark. If a key appears twice, the later line wins.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const qsizetype eq = line.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArray key = line.left(eq).trimmed();
            const QString value = QString::fromUtf8(line.mid(eq + 1).trimmed());
            if (key == "OPERATOR_ID")
                operatorId = value;
            if (key == "OPERATOR_PASSWORD")
                operatorPassword = value;
            if (key == "TERMINAL_ID")
                terminalId = value;
            if (key == "CONTROL_TOKEN")
                controlToken = value;
            if (key == "PLAYER_ID_KEY")
                playerIdKey = value;
        }
        file.close();
        // Narrows the mode of a file that was copied or edited into place with wider access.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!operatorId.isEmpty() && !operatorPassword.isEmpty() && !terminalId.isEmpty() && !controlToken.isEmpty() &&
            !playerIdKey.isEmpty()) {
            return true;
        }
    }
    // Each value is tested on its own, so a partly filled file keeps what it has and only the gaps
    // are generated.
    if (operatorId.isEmpty())
        operatorId = QString::fromStdString(SecretRandom::text(32, kLowerAndDigits));
    if (operatorPassword.isEmpty())
        operatorPassword = QString::fromStdString(SecretRandom::text(6, kDigits));
    if (terminalId.isEmpty())
        terminalId = QString::fromStdString(SecretRandom::text(16, kLowerAndDigits));
    // The argument counts bytes, so this token has 48 hex characters and the key below has 64.
    if (controlToken.isEmpty())
        controlToken = QString::fromStdString(SecretRandom::hex(24));
    if (playerIdKey.isEmpty())
        playerIdKey = QString::fromStdString(SecretRandom::hex(32));
    // The whole file is rebuilt from the five fields; other lines and remarks in the old file are
    // not carried over.
    const QByteArray content =
        "# roulette-studio operator secrets; keep this file private\n"
        "OPERATOR_ID=" +
        operatorId.toUtf8() + "\nOPERATOR_PASSWORD=" + operatorPassword.toUtf8() +
        "\nTERMINAL_ID=" + terminalId.toUtf8() + "\nCONTROL_TOKEN=" + controlToken.toUtf8() +
        "\nPLAYER_ID_KEY=" + playerIdKey.toUtf8() + "\n";
    return OwnerOnlyFile::write(path, content, error);
}

bool OperatorSecrets::matches(const QString& id, const QString& password, const QString& terminal) const {
    // Every comparison runs, so the time does not tell which credential was wrong.
    const bool idOk = SecretRandom::equalConstantTime(id.toStdString(), operatorId.toStdString());
    const bool passwordOk = SecretRandom::equalConstantTime(password.toStdString(), operatorPassword.toStdString());
    const bool terminalOk = SecretRandom::equalConstantTime(terminal.toStdString(), terminalId.toStdString());
    // All three results are already computed here, so the short-circuit of && skips no comparison.
    return idOk && passwordOk && terminalOk;
}

}  // namespace roulette::studio

#pragma once

#include <QString>

namespace roulette::studio {

// The installation's secrets, kept in operator.ini (mode 0600) in the data folder and made
// at the first start from the secure generator: the operator id (32 lower-case letters and
// digits), the operator password (6 digits), the terminal id (16 lower-case letters and
// digits) that the game authentication checks, the token that the control API asks for, and
// the key of the players' public ids (PlayerIds).
// None of them is ever printed or logged.
struct OperatorSecrets {
    QString operatorId;
    QString operatorPassword;
    QString terminalId;
    QString controlToken;
    QString playerIdKey;

    // Reads the file, creating it when missing. False with `error` on failure.
    [[nodiscard]] bool loadOrCreate(const QString& path, QString* error);
    // Compares the three credentials in constant time.
    [[nodiscard]] bool matches(const QString& id, const QString& password, const QString& terminal) const;
};

}  // namespace roulette::studio

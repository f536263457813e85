#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <optional>

namespace roulette::studio {

// The studio's TLS files in its data folder: a certificate authority of its own (ca.pem,
// ca.key) and a server certificate it signed (server.pem, server.key) for 127.0.0.1,
// localhost and the configured host. Created with OpenSSL's libcrypto when missing; the
// server certificate is made again when a host is missing from it or it is about to
// expire. Key files are written owner-only (0600). Clients trust ca.pem.
class TlsMaterial {
public:
    explicit TlsMaterial(QString folder);

    // Makes sure all four files exist and fit `hosts`. False with `error` set on failure.
    [[nodiscard]] bool ensure(const QStringList& hosts, QString* error);

    // A server's TLS configuration with the server certificate and key (ensure() first); it
    // asks clients for no certificate. Nothing, with `error` set, when the files are unusable.
    [[nodiscard]] std::optional<QSslConfiguration> serverConfiguration(QString* error) const;

    [[nodiscard]] QString caCertificatePath() const { return dir + QStringLiteral("/ca.pem"); }
    [[nodiscard]] QString caKeyPath() const { return dir + QStringLiteral("/ca.key"); }
    [[nodiscard]] QString serverCertificatePath() const { return dir + QStringLiteral("/server.pem"); }
    [[nodiscard]] QString serverKeyPath() const { return dir + QStringLiteral("/server.key"); }

private:
    [[nodiscard]] bool createAuthority(QString* error);
    [[nodiscard]] bool createServerCertificate(const QStringList& hosts, QString* error);
    [[nodiscard]] bool serverCertificateFits(const QStringList& hosts) const;

    QString dir;
};

}  // namespace roulette::studio

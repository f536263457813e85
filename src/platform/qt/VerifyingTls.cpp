/*
 * Starts from Qt's default TLS configuration, turns peer verification on and adds the certificates
 * of an optional PEM file to the authorities already there.
 */
#include "platform/qt/VerifyingTls.h"

#include "utilities/Debug.h"

#include <QSslCertificate>
#include <QSslSocket>

namespace roulette {

QSslConfiguration verifyingTls(const std::string& caFile, const char* channel, int* caCount) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    int read = 0;
    if (!caFile.empty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(QString::fromStdString(caFile), QSsl::Pem);
        read = static_cast<int>(extra.size());
        // An empty list is logged and adds no authority; the configuration is still returned and
        // verifies.
        if (extra.isEmpty()) {
            Debug::log(std::string(channel) + " NO CERTIFICATE READ FROM CA FILE " + caFile);
        }
        tls.addCaCertificates(extra);
    }
    // Written even without a caFile, giving 0.
    if (caCount) {
        *caCount = read;
    }
    return tls;
}

}  // namespace roulette

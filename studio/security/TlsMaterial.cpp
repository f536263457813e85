/*
 * Maintains a private certificate authority and a server certificate signed by it, as PEM files in
 * one folder. ensure() creates the authority if it is incomplete, then issues a server certificate
 * unless the present one covers the requested hosts and is not about to expire.
 * serverConfiguration() only reads the server files, so ensure() has to succeed before it. Signing
 * goes through OpenSSL, while checking and loading use Qt's classes on the same files.
 */
#include "security/TlsMaterial.h"

#include "security/OwnerOnlyFile.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace roulette::studio {

namespace {

// These deleters let unique_ptr own the OpenSSL objects, so the early returns below release them.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

// Ten years for the authority. The server certificate can be much shorter-lived because ensure()
// replaces it under the same authority, which clients go on trusting.
constexpr long kCaDays = 3650;
constexpr long kServerDays = 825;

// The null cipher writes the key unencrypted, so its protection is the file mode it is stored
// with. Returns empty on failure.
QByteArray keyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // Copies the bytes, because `data` points into memory that is freed with the BIO.
    return QByteArray(data, static_cast<qsizetype>(size));
}

QByteArray certPem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

KeyPtr readKey(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray pem = file.readAll();
    // The BIO reads straight from `pem` without a copy, so `pem` must outlive it. A file that does
    // not parse gives null, just like one that cannot be opened.
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return KeyPtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

CertPtr readCert(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray pem = file.readAll();
    BioPtr bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    return CertPtr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

// Adds one extension from its OpenSSL configuration text. `issuer` matters for the authority key
// identifier, which is taken from the issuer's certificate; a self-signed certificate passes
// itself.
bool addExtension(X509* cert, X509* issuer, int nid, const QByteArray& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    if (!extension)
        return false;
    // X509_add_ext() stores a copy, so the extension is freed here whether or not adding it
    // worked.
    const bool ok = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

// Builds the part common to both certificates: serial, validity, public key and subject. The
// result has no issuer, extensions or signature yet; the caller adds them in that order.
CertPtr newCertificate(EVP_PKEY* key, const char* commonName, long days) {
    CertPtr cert(X509_new());
    if (!cert)
        return nullptr;
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return nullptr;
    // With the top bit cleared the serial is a positive number that still fits in 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // Starting an hour in the past lets clients whose clocks run slightly behind accept a new
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    // The offset is in seconds: 3650 days are 315,360,000, which fits even a 32-bit long.
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), days * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Roulette Studio"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

QByteArray subjectAltNames(const QStringList& hosts) {
    QStringList names;
    for (const QString& host : hosts) {
        const QString entry =
            QHostAddress(host).isNull() ? QStringLiteral("DNS:") + host : QStringLiteral("IP:") + host;
        if (!names.contains(entry))
            names.append(entry);
    }
    return names.join(QLatin1Char(',')).toLatin1();
}

}  // namespace

TlsMaterial::TlsMaterial(QString folder) : dir(std::move(folder)) {}

bool TlsMaterial::ensure(const QStringList& hosts, QString* error) {
    // Key and certificate are only useful as a pair, so if either is missing both are created
    // anew.
    if (!QFile::exists(caCertificatePath()) || !QFile::exists(caKeyPath())) {
        if (!createAuthority(error))
            return false;
    }
    // A changed host list or a near expiry replaces only the server certificate; the authority
    // that clients have installed stays.
    if (!serverCertificateFits(hosts))
        return createServerCertificate(hosts, error);
    return true;
}

bool TlsMaterial::createAuthority(QString* error) {
    KeyPtr key(EVP_EC_gen("P-256"));
    // A failed key generation leaves `cert` null too, so the one check below covers both.
    CertPtr cert = key ? newCertificate(key.get(), "Roulette Studio CA", kCaDays) : nullptr;
    if (!cert) {
        *error = QStringLiteral("cannot create the studio's certificate authority");
        return false;
    }
    // Issuer and subject are the same because this certificate is signed with its own key.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(cert.get()));
    // pathlen:0 lets this authority sign server certificates but no further authorities. The
    // subject key identifier is required later: the server certificate's authority key identifier
    // is copied from it.
    const bool extended = addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
                          addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
                          addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
    // Signing comes last because the signature covers the issuer and all extensions; a change
    // afterwards would invalidate it. X509_sign() returns the signature's size, or 0 on failure.
    if (!extended || X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        *error = QStringLiteral("cannot sign the studio's certificate authority");
        return false;
    }
    // The key goes first. If the certificate then cannot be written on a first run, it is still
    // missing and the next ensure() starts over.
    return OwnerOnlyFile::write(caKeyPath(), keyPem(key.get()), error) &&
           OwnerOnlyFile::write(caCertificatePath(), certPem(cert.get()), error, OwnerOnlyFile::Mode::Public);
}

bool TlsMaterial::createServerCertificate(const QStringList& hosts, QString* error) {
    // Reads the authority from disk even when it has just been created, so a first run and a later
    // renewal take the same path.
    KeyPtr caKey = readKey(caKeyPath());
    CertPtr caCert = readCert(caCertificatePath());
    if (!caKey || !caCert) {
        *error = QStringLiteral("cannot read the studio's certificate authority in %1").arg(dir);
        return false;
    }
    KeyPtr key(EVP_EC_gen("P-256"));
    CertPtr cert = key ? newCertificate(key.get(), "roulette-studio", kServerDays) : nullptr;
    if (!cert) {
        *error = QStringLiteral("cannot create the server certificate");
        return false;
    }
    // Must equal the authority's subject exactly, since clients find the issuer by this name.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(caCert.get()));
    // CA:FALSE and serverAuth limit the certificate to identifying a TLS server. The host names go
    // into the subject alternative names, where clients look for them; the common name is only a
    // label.
    const bool extended =
        addExtension(cert.get(), caCert.get(), NID_basic_constraints, "critical,CA:FALSE") &&
        addExtension(cert.get(), caCert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
        addExtension(cert.get(), caCert.get(), NID_ext_key_usage, "serverAuth") &&
        addExtension(cert.get(), caCert.get(), NID_subject_key_identifier, "hash") &&
        addExtension(cert.get(), caCert.get(), NID_authority_key_identifier, "keyid:always") &&
        addExtension(cert.get(), caCert.get(), NID_subject_alt_name, subjectAltNames(hosts));
    if (!extended || X509_sign(cert.get(), caKey.get(), EVP_sha256()) == 0) {
        *error = QStringLiteral("cannot sign the server certificate");
        return false;
    }
    return OwnerOnlyFile::write(serverKeyPath(), keyPem(key.get()), error) &&
           OwnerOnlyFile::write(serverCertificatePath(), certPem(cert.get()), error, OwnerOnlyFile::Mode::Public);
}

bool TlsMaterial::serverCertificateFits(const QStringList& hosts) const {
    if (!QFile::exists(serverKeyPath()))
        return false;
    const auto certificates = QSslCertificate::fromPath(serverCertificatePath());
    if (certificates.isEmpty())
        return false;
    const QSslCertificate& cert = certificates.first();
    // Renews a week ahead, so a certificate with five days left is replaced now instead of
    // expiring while the studio runs.
    if (cert.expiryDate() < QDateTime::currentDateTimeUtc().addDays(7))
        return false;
    const auto names = cert.subjectAlternativeNames();
    // Each requested host must be listed. Extra names in the certificate do no harm, so shortening
    // the host list causes no new one.
    for (const QString& host : hosts) {
        const bool ip = !QHostAddress(host).isNull();
        // Brings an address into Qt's standard spelling before comparing, so "0:0:0:0:0:0:0:1"
        // matches a listed "::1".
        const QString listed = ip ? QHostAddress(host).toString() : host;
        bool found = false;
        for (const QString& name : names.values(ip ? QSsl::IpAddressEntry : QSsl::DnsEntry)) {
            if (name.compare(listed, Qt::CaseInsensitive) == 0)
                found = true;
        }
        if (!found)
            return false;
    }
    return true;
}

// Hands out only the server certificate, without the authority's, so clients need to have the
// authority's certificate themselves.
std::optional<QSslConfiguration> TlsMaterial::serverConfiguration(QString* error) const {
    const auto certificates = QSslCertificate::fromPath(serverCertificatePath());
    QFile keyFile(serverKeyPath());
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the server certificate in %1").arg(dir);
        return std::nullopt;
    }
    // The algorithm has to be named and must match the P-256 key made above; a key of another type
    // would load as null.
    const QSslKey key(&keyFile, QSsl::Ec);
    if (key.isNull()) {
        *error = QStringLiteral("cannot read the server key in %1").arg(dir);
        return std::nullopt;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificates.first());
    configuration.setPrivateKey(key);
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    // Clients are not asked for certificates, so the system's authorities are not needed; each
    // connection's TLS context would otherwise load all of them.
    configuration.setCaCertificates({});
    return configuration;
}

}  // namespace roulette::studio

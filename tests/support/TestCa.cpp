#include "support/TestCa.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace roulette::test {
namespace {

constexpr const char* kConfig = R"([req]
distinguished_name = dn
prompt = no

[dn]
CN = Roulette Test CA

[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash

[server_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
)";

const QStringList kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

void openssl(const QString& directory, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    const bool finished = process.waitForFinished(30000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() +
                                 " failed: " + process.readAll().toStdString() + process.errorString().toStdString());
    }
}

}  // namespace

const TestCa& TestCa::instance() {
    // The directory outlives every test and is removed when the process ends.
    static QTemporaryDir directory;
    static const std::unique_ptr<TestCa> made = [] {
        if (!directory.isValid()) {
            throw std::runtime_error("no temporary directory for the test CA");
        }
        return std::unique_ptr<TestCa>(new TestCa(directory.path().toStdString()));
    }();
    return *made;
}

TestCa::TestCa(std::string directory)
    : dir(std::move(directory)),
      ca(dir + "/ca.pem"),
      serverCertificate(dir + "/server.pem"),
      serverKey(dir + "/server.key"),
      rogueCertificate(dir + "/rogue.pem"),
      rogueKey(dir + "/rogue.key") {
    const QString here = QString::fromStdString(dir);
    QFile config(here + "/openssl.cnf");
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0) {
        throw std::runtime_error("cannot write " + config.fileName().toStdString());
    }
    config.close();

    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-x509"} + kNewKey +
                      QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj", "/CN=Roulette Test CA",
                                  "-extensions", "ca_ext"});
    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-new"} + kNewKey +
                      QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
    openssl(here, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2",
                   "-days", "30", "-extfile", "openssl.cnf", "-extensions", "server_ext", "-out", "server.pem"});
    // Self-signed, for the same names as the real one: only the missing trust tells them apart.
    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-x509"} + kNewKey +
                      QStringList{"-keyout", "rogue.key", "-out", "rogue.pem", "-days", "30", "-subj", "/CN=127.0.0.1",
                                  "-extensions", "server_ext"});
}

}  // namespace roulette::test

/*
 * Builds a small certificate authority and its test certificates by running the openssl command in
 * a temporary directory. The first call of instance() creates the directory and the one TestCa,
 * whose constructor writes the configuration and the serial files and then runs the commands in
 * sequence. The order matters: later commands read the CA certificate, the key and the signing
 * request that earlier ones wrote. Any failing step throws, so a TestCa that exists has all its
 * files.
 */
#include "support/TestCa.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace roulette::test {
namespace {

// Paths such as index.txt are relative, so openssl must run inside the temporary directory. The
// *_ext sections are picked by name with -extensions: ca_ext may sign certificates, the other two
// may only identify a server and differ in their subjectAltName.
constexpr const char* kConfig = R"([req]
distinguished_name = dn
prompt = no

[dn]
CN = Roulette Test CA

# Signs the expired certificate, whose dates "openssl x509" cannot set in the past.
[ca]
default_ca = test_ca

[test_ca]
database = index.txt
new_certs_dir = .
serial = serial.txt
default_md = sha256
policy = any_name
unique_subject = no

[any_name]
commonName = supplied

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

[elsewhere_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:elsewhere.invalid
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
)";

// Shared by the three commands that create a key: CA, server and rogue. -nodes leaves the key
// unencrypted, so openssl asks for no passphrase.
const QStringList kNewKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

// Runs one command and blocks for up to 30 seconds. The arguments go to the program as a list,
// without a shell, so they need no quoting. Merged channels put openssl's error output into the
// exception text.
void openssl(const QString& directory, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(directory);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    const bool finished = process.waitForFinished(30000);
    // waitForFinished also returns false when the program could not be started, in which case
    // errorString gives the reason. The exit code means something only after a normal exit, hence
    // the order of the checks. On a timeout the throw destroys the QProcess, which kills the
    // command.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error("openssl " + arguments.join(' ').toStdString() +
                                 " failed: " + process.readAll().toStdString() + process.errorString().toStdString());
    }
}

}  // namespace

const TestCa& TestCa::instance() {
    // The directory outlives every test and is removed when the process ends.
    static QTemporaryDir directory;
    // The lambda runs once, even with several threads calling. If it throws, the static stays
    // uninitialised and the next call tries again.
    static const std::unique_ptr<TestCa> made = [] {
        if (!directory.isValid()) {
            throw std::runtime_error("no temporary directory for the test CA");
        }
        // The constructor is private, so std::make_unique could not call it.
        return std::unique_ptr<TestCa>(new TestCa(directory.path().toStdString()));
    }();
    return *made;
}

// dir is declared first in the class and so is ready when the other paths are built from it:
// "/tmp/x" gives "/tmp/x/ca.pem".
TestCa::TestCa(std::string directory)
    : dir(std::move(directory)),
      ca(dir + "/ca.pem"),
      serverCertificate(dir + "/server.pem"),
      serverKey(dir + "/server.key"),
      rogueCertificate(dir + "/rogue.pem"),
      rogueKey(dir + "/rogue.key"),
      expiredCertificate(dir + "/expired.pem"),
      elsewhereCertificate(dir + "/elsewhere.pem") {
    const QString here = QString::fromStdString(dir);
    QFile config(here + "/openssl.cnf");
    if (!config.open(QIODevice::WriteOnly) || config.write(kConfig) < 0) {
        throw std::runtime_error("cannot write " + config.fileName().toStdString());
    }
    config.close();
    QFile index(here + "/index.txt");
    QFile serial(here + "/serial.txt");
    // Opening index.txt for writing creates it empty, which "openssl ca" needs as its starting
    // database. Serial 03 goes to the expired certificate, between the fixed 2 and 4 of the other
    // two that the CA signs, so no serial repeats under this issuer.
    if (!index.open(QIODevice::WriteOnly) || !serial.open(QIODevice::WriteOnly) || serial.write("03\n") < 0) {
        throw std::runtime_error("cannot write the test CA's serial files in " + dir);
    }
    // Closing writes the buffered data out before openssl reads the files.
    index.close();
    serial.close();

    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-x509"} + kNewKey +
                      QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "30", "-subj", "/CN=Roulette Test CA",
                                  "-extensions", "ca_ext"});
    // This request is signed twice below, once as the valid certificate and once as the expired
    // one, which is why both work with server.key.
    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-new"} + kNewKey +
                      QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"});
    // "x509 -req" does not take extensions from the request by default, so they are named here
    // from the configuration file.
    openssl(here, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "2",
                   "-days", "30", "-extfile", "openssl.cnf", "-extensions", "server_ext", "-out", "server.pem"});
    // Self-signed, for the same names as the real one: only the missing trust tells them apart.
    openssl(here, QStringList{"req", "-config", "openssl.cnf", "-x509"} + kNewKey +
                      QStringList{"-keyout", "rogue.key", "-out", "rogue.pem", "-days", "30", "-subj", "/CN=127.0.0.1",
                                  "-extensions", "server_ext"});
    // Signed by the CA for the right names, but its validity ended years ago.
    openssl(here, {"ca", "-config", "openssl.cnf", "-batch", "-notext", "-in", "server.csr", "-cert", "ca.pem",
                   "-keyfile", "ca.key", "-startdate", "20200101000000Z", "-enddate", "20200201000000Z", "-extensions",
                   "server_ext", "-out", "expired.pem"});
    // Signed by the CA and valid, but for another host only (common name and alternative name).
    openssl(here, {"req", "-config", "openssl.cnf", "-new", "-key", "server.key", "-out", "elsewhere.csr", "-subj",
                   "/CN=elsewhere.invalid"});
    openssl(here, {"x509", "-req", "-in", "elsewhere.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-set_serial", "4",
                   "-days", "30", "-extfile", "openssl.cnf", "-extensions", "elsewhere_ext", "-out", "elsewhere.pem"});
}

}  // namespace roulette::test

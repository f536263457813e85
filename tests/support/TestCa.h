#pragma once

#include <string>

namespace roulette::test {

// Certificates for TLS tests on loopback, made with the `openssl` command on first use and
// kept in a temporary directory until the test process ends:
// - a CA ("Roulette Test CA");
// - a server certificate for 127.0.0.1 and localhost, signed by that CA, with its key;
// - a "rogue" self-signed certificate for the same names, which the CA did not sign;
// - an expired certificate for the same names, signed by the CA, with the server's key;
// - a valid certificate signed by the CA for "elsewhere.invalid" only, with the server's key.
// All files are PEM; keys are unencrypted EC P-256. A client that trusts `caFile()` accepts
// a server presenting the server certificate and refuses one presenting any of the others.
//
//   const TestCa& ca = TestCa::instance();
//   server.sslSetup(ca.serverCertificateFile(), ca.serverKeyFile());
//   QtHttpTransport transport(ca.caFile());
class TestCa {
public:
    // Makes the files on the first call; throws std::runtime_error, with openssl's output,
    // when that fails.
    [[nodiscard]] static const TestCa& instance();

    [[nodiscard]] const std::string& caFile() const { return ca; }
    [[nodiscard]] const std::string& serverCertificateFile() const { return serverCertificate; }
    [[nodiscard]] const std::string& serverKeyFile() const { return serverKey; }
    [[nodiscard]] const std::string& rogueCertificateFile() const { return rogueCertificate; }
    [[nodiscard]] const std::string& rogueKeyFile() const { return rogueKey; }
    [[nodiscard]] const std::string& expiredCertificateFile() const { return expiredCertificate; }
    [[nodiscard]] const std::string& elsewhereCertificateFile() const { return elsewhereCertificate; }
    [[nodiscard]] const std::string& directory() const { return dir; }

private:
    explicit TestCa(std::string directory);

    std::string dir;
    std::string ca;
    std::string serverCertificate;
    std::string serverKey;
    std::string rogueCertificate;
    std::string rogueKey;
    std::string expiredCertificate;
    std::string elsewhereCertificate;
};

}  // namespace roulette::test

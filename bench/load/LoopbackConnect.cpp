/*
 * Opens the two layers of a load connection in turn: a blocking TCP socket bound to a chosen
 * source address, then a client TLS session over that descriptor. Each step reports failure
 * through its return value and an error text.
 */
#include "load/LoopbackConnect.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace roulette::bench {

int connectFrom(const std::string& source, const std::string& host, std::uint16_t port, std::string* error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The port stays zero, so bind lets the kernel pick a free one.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    ::inet_pton(AF_INET, host.c_str(), &remote.sin_addr);
    // Binding first fixes the source address; a failed bind skips connect, yet is also reported as
    // "connect: ".
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        *error = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

ssl_st* startTls(ssl_ctx_st* context, int fd, const std::string& host, std::string* error) {
    SSL* ssl = SSL_new(context);
    SSL_set_fd(ssl, fd);
    // Must precede the handshake, which checks the certificate against this address.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
    if (SSL_connect(ssl) != 1) {
        char reason[256];
        ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
        *error = std::string("TLS handshake: ") + reason;
        // SSL_set_fd leaves the descriptor with the caller, so freeing the session doesn't close
        // it.
        SSL_free(ssl);
        return nullptr;
    }
    return ssl;
}

}  // namespace roulette::bench

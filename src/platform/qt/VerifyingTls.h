#pragma once

#include <QSslConfiguration>

#include <string>

namespace roulette {

// The client's TLS configuration for the casino's servers, the same for HTTPS and the game
// channel: the server's certificate is verified (never VerifyNone) against the system's
// trusted authorities and those of `caFile` (PEM; empty: the system's only). `caCount` gets
// the number of certificates read from the file; an unreadable file is traced with `channel`
// ("[SERVER]", "[SOCKET]") and trusts nothing more. The host name is checked by the socket
// against the name it connects to.
[[nodiscard]] QSslConfiguration verifyingTls(const std::string& caFile, const char* channel, int* caCount = nullptr);

}  // namespace roulette

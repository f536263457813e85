#pragma once

#include <cstdint>
#include <string>

struct ssl_st;
struct ssl_ctx_st;

namespace roulette::bench {

// A TCP connection to `host`:`port` from the local address `source` (one of loopback's many,
// so a load can come from many player addresses), with Nagle off as the client has it. The
// socket's descriptor, or -1 with `error` set.
[[nodiscard]] int connectFrom(const std::string& source, const std::string& host, std::uint16_t port,
                              std::string* error);

// The TLS handshake of `context` on the connected descriptor `fd`, the server's certificate
// verified for the IP address `host`. The session, or null with `error` set (the descriptor
// stays open).
[[nodiscard]] ssl_st* startTls(ssl_ctx_st* context, int fd, const std::string& host, std::string* error);

}  // namespace roulette::bench

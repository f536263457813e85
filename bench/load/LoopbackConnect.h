#pragma once

#include <cstdint>
#include <string>

namespace roulette::bench {

// A TCP connection to `host`:`port` from the local address `source` (one of loopback's many,
// so a load can come from many player addresses), with Nagle off as the client has it. The
// socket's descriptor, or -1 with `error` set.
[[nodiscard]] int connectFrom(const std::string& source, const std::string& host, std::uint16_t port,
                              std::string* error);

}  // namespace roulette::bench

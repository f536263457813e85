#pragma once

#include <cstdint>

namespace roulette::test {

// A port on 127.0.0.1 that refuses connections: it is held bound, never listening, for the
// life of the object, so a connect to it is refused and no other program can take it meanwhile.
class RefusingPort {
public:
    // Throws std::runtime_error when no port can be bound.
    RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    ~RefusingPort();

    [[nodiscard]] std::uint16_t port() const { return number; }

private:
    int descriptor = -1;
    std::uint16_t number = 0;
};

}  // namespace roulette::test

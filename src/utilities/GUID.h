#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace roulette {

// Identifiers sent with every video connection attempt. An identifier is 36 characters:
// upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12 joined by "-", taken from the
// SHA-1 digest of the time, the device description, a random number and a process-wide
// counter; two identifiers made in the same millisecond differ by the counter.
class GUID {
public:
    // A new identifier from the wall clock and a fresh random number.
    [[nodiscard]] static std::string create();
    // A new identifier from the given time (ms since 1970) and random number in [0, 1);
    // raises the counter.
    [[nodiscard]] static std::string create(std::int64_t nowMs, double random);

    // A unique key: the time in ms since 1970 in decimal followed directly by the decimal
    // text of a random number in [0, 1) ("1766500000000" + "0.5377...").
    [[nodiscard]] static std::string generateUniqueKey();
    [[nodiscard]] static std::string generateUniqueKey(std::int64_t nowMs, double random);

    // The description of the device and runtime put into every identifier; the application
    // sets it from the device at start. Defaults to the operating system and processor.
    static void setCapabilities(std::string text);
    [[nodiscard]] static const std::string& capabilities();

    // SHA-1 over the text, each character taken as one byte (the low 8 bits of its code),
    // as 40 lower-case hexadecimal digits.
    [[nodiscard]] static std::string sha1Hex(std::string_view text);
    // The identifier made of a 40-digit digest: upper case, the first 32 digits, grouped.
    [[nodiscard]] static std::string format(std::string_view digestHex);
    // How many identifiers this process has made.
    [[nodiscard]] static std::uint64_t counter();
};

}  // namespace roulette

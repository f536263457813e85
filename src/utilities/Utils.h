#pragma once

#include "utilities/ColorAdjust.h"
#include "utilities/ColorMatrix.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace roulette {

// A label cut to fit, with what the control it goes on records about it.
struct CheckedText {
    std::string text;      // the label to show
    std::string fullText;  // the text before cutting
    bool cut = false;
};

// Stateless text, money, chip and colour operations shared by the whole client.
class Utils {
public:
    // Removes U+0020 spaces (only those) at both ends.
    [[nodiscard]] static std::string trim(std::string_view text);
    // Replaces every occurrence of `search`, resuming after the inserted text, so inserted
    // text is never searched again. An empty `search` leaves the text as it is.
    [[nodiscard]] static std::string replace(std::string_view text, std::string_view search,
                                             std::string_view replacement);
    // Money text: "0" for 0, two decimals when there are cents (and `showCents`), thousands
    // grouped with ",": 0.05 → "0.05", 1 → "1", 1234.5 → "1,234.50", 0.004 → "0.00".
    // A negative amount is its absolute value's text with a leading "-"; a value that is not
    // a finite number gives "0".
    [[nodiscard]] static std::string formatBalance(double amount, bool showCents = true);
    // The text, or its first (maxLength - 2) characters followed by ".." when it has more
    // than `maxLength` characters.
    [[nodiscard]] static CheckedText checkText(std::string_view text, std::size_t maxLength);
    // Label of a chip stack on a bet spot: 2.5, 12+, 25, 1k, 1.5k+.
    [[nodiscard]] static std::string formatChipText(double amount);
    // Label of a chip in the chip selector: 0.5, 25, 1k, 2.5k.
    [[nodiscard]] static std::string formatChipStackText(double value);
    // x rounded to 5 decimals, halves upward.
    [[nodiscard]] static double floatCorrection(double x);
    // The colour band of an amount (0.5, 1, 2, 5, ... 50000); 0 for a negative amount or one
    // that is not a number.
    [[nodiscard]] static double getChipColor(double amount);
    // The four adjustments of a band value; -1 is a disabled chip (grey).
    [[nodiscard]] static ColorAdjust findChipMatrixColor(double value);
    // The colour matrix that colours a chip of `value`; the display makes it the only filter
    // of the chip's colour layer.
    [[nodiscard]] static ColorMatrix adjustFilter(double value);
    // Empties a display container: takes the list of children first, then removes each.
    // `Container` offers `children()` (a list it returns by value) and `removeChild(child)`.
    template <typename Container>
    static void removeChildren(Container& container) {
        const auto children = container.children();
        for (const auto& child : children)
            container.removeChild(child);
    }
    // A random integer from `low` to `high`, both included: floor(r × (1 + high − low)) + low.
    [[nodiscard]] static int randomNumber(int low = 0, int high = 1);
    // The same rule with a given r from 0 (included) to 1 (excluded).
    [[nodiscard]] static int randomNumber(int low, int high, double r);
    // A uniformly drawn number from 0 (included) to 1 (excluded).
    [[nodiscard]] static double randomFraction();
    // The client's e-mail address test.
    [[nodiscard]] static bool isEmail(std::string_view text);
    // "C" for -1, "RED" or "BLACK" for the red and black numbers, "GREEN" for anything else.
    [[nodiscard]] static std::string findRouletteBetspotColor(int number);

    // The shortest decimal text that reads back as the same number, without exponent or
    // trailing zeros: 0.3, 12.345, 1000, 0.00001. "NaN", "Infinity" or "-Infinity" for
    // values that are not finite.
    [[nodiscard]] static std::string shortestDecimal(double value);
    // A document value read as a number: blanks around it ignored, the empty text 0, any
    // text that is not a decimal number not-a-number.
    [[nodiscard]] static double toNumber(std::string_view text);
};

}  // namespace roulette

/*
 * Checks the texts a player reads in the status display: the message for a game state, the result
 * with its colour, and the winnings with their currency. Most cases are rows of a table that one
 * parameterised test walks through. The words come from the Language singleton and the currency
 * from State, so a test that needs other values loads a small XML document before asking
 * StatusText for the text.
 */
#include "games/StatusText.h"

#include "app/FreshProcess.h"
#include "games/GameState.h"
#include "stores/State.h"
#include "ui/Language.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace roulette {
namespace {

// Writes the code through the same State document path that winningText later depends on. An empty
// code still creates the element, with empty text.
void setCurrency(const std::string& code) {
    pugi::xml_document doc;
    doc.append_child("state").append_child("currency_code").text() = code.c_str();
    State::getInstance().xml(doc);
}

class StatusTextTest : public testing::Test {
protected:
    // The built-in English texts are expected only while no language document is loaded, and other
    // tests here load one, so each test needs its own fresh start.
    FreshProcess fresh;
};

struct MessageCase {
    int state;
    const char* text;  // nullptr: the message stays as it was
    bool stopsCountdown;
};

class StatusMessage : public StatusTextTest, public testing::WithParamInterface<MessageCase> {};

// Takes two steps: the state gives a language key, and the key gives the text. A row without text
// expects no key at all, which differs from a key with an empty text.
TEST_P(StatusMessage, StateCodeGivesItsBuiltInEnglishText) {
    const MessageCase& row = GetParam();
    const std::optional<std::string> key = StatusText::languageKey(row.state);
    // The key is read only when the expectation fails, which means it has a value, so the message
    // never dereferences an empty optional.
    if (row.text == nullptr) {
        EXPECT_FALSE(key.has_value()) << *key;
    } else {
        // ASSERT leaves the test on failure, which keeps the next line from reading an empty
        // optional.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(Language::getInstance().getProperty(*key), row.text);
    }
    EXPECT_EQ(StatusText::stopsCountdown(row.state), row.stopsCountdown);
}

// SENDING_BETS shares its text with BETS_CLOSED. Only BETS_REJECTED and CANCELLED stop the
// countdown; GAME_OVER does not. The plain 77 shows that a code without a message yields no key.
INSTANTIATE_TEST_SUITE_P(Codes, StatusMessage,
                         testing::Values(MessageCase{GameState::BETS_OPEN, "PLACE YOUR BETS", false},
                                         MessageCase{GameState::BETS_CLOSING, "CLOSING BETS SOON", false},
                                         MessageCase{GameState::BETS_CLOSED, "BETS CLOSED", false},
                                         MessageCase{GameState::SENDING_BETS, "BETS CLOSED", false},
                                         MessageCase{GameState::BETS_ACCEPTED, "BETS ACCEPTED", false},
                                         MessageCase{GameState::NOT_ALL_BETS_ACCEPTED, "NOT ALL BETS ACCEPTED", false},
                                         MessageCase{GameState::BETS_REJECTED, "BETS REJECTED", true},
                                         MessageCase{GameState::CANCELLED, "GAME CANCELLED", true},
                                         MessageCase{GameState::GAME_OVER, "GAME OVER", false},
                                         MessageCase{GameState::RESULT, nullptr, false},
                                         MessageCase{GameState::INITIALISING, nullptr, false},
                                         MessageCase{GameState::WAITING_FOR_RESULT, nullptr, false},
                                         MessageCase{GameState::MOBILE_STARTUP, nullptr, false},
                                         MessageCase{77, nullptr, false}));

struct ResultCase {
    const char* result;
    const char* text;  // nullptr: no text
};

class ResultText : public StatusTextTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ResultText, LeadingNumberAndItsColour) {
    const auto text = StatusText::resultText(GetParam().result);
    if (GetParam().text == nullptr) {
        EXPECT_FALSE(text.has_value()) << *text;
    } else {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, GetParam().text);
    }
}

// Only digits at the very start count, so " 17" gives nothing while "17 black even" gives "17
// BLACK". "05" loses its leading zero. The twenty-digit number is beyond a signed 64-bit integer,
// yet keeps all its digits and gets the same colour word as 0.
INSTANTIATE_TEST_SUITE_P(Numbers, ResultText,
                         testing::Values(ResultCase{"0", "0 GREEN"}, ResultCase{"32", "32 RED"},
                                         ResultCase{"17", "17 BLACK"}, ResultCase{"17 black even", "17 BLACK"},
                                         ResultCase{"05", "5 RED"}, ResultCase{"36", "36 RED"}, ResultCase{"", nullptr},
                                         ResultCase{" 17", nullptr}, ResultCase{"x", nullptr},
                                         ResultCase{"12345678901234567890", "12345678901234567890 GREEN"}));

TEST_F(StatusTextTest, ColourWordComesFromTheLanguageDocumentInUpperCase) {
    pugi::xml_document doc;
    auto root = doc.append_child("language");
    root.append_child("black").text() = "Noir";
    Language::getInstance().xml(doc);
    // Comparing the optional with a literal also fails when there is no text, so no separate
    // has_value check is needed.
    EXPECT_EQ(StatusText::resultText("17"), "17 NOIR");
}

struct WinningCase {
    const char* currency;
    double amount;
    const char* text;
};

class WinningText : public StatusTextTest, public testing::WithParamInterface<WinningCase> {};

TEST_P(WinningText, SymbolOnlyForACurrencyOfOneCharacter) {
    setCurrency(GetParam().currency);
    EXPECT_EQ(StatusText::winningText(GetParam().amount), GetParam().text);
}

// The euro sign is three bytes in UTF-8 but one character, so it counts as a symbol; "EUR" has
// three characters and is left out. The expected euro text is split into two literals because a
// hex escape would otherwise swallow the following "1" as another digit. A whole 36 is shown
// without decimals.
INSTANTIATE_TEST_SUITE_P(Currencies, WinningText,
                         testing::Values(WinningCase{"$", 1250.5, "YOU WIN:  $1,250.50"},
                                         WinningCase{"\xE2\x82\xAC", 1250.5,
                                                     "YOU WIN:  \xE2\x82\xAC"
                                                     "1,250.50"},
                                         WinningCase{"EUR", 1250.5, "YOU WIN:  1,250.50"},
                                         WinningCase{"", 36, "YOU WIN:  36"}));

// With a symbol, each inserted amount brings a blank in front of it: " $10". The template's own
// blank after the slash therefore makes two in the expected text.
TEST_F(StatusTextTest, EveryWinningsPlaceholderIsReplaced) {
    pugi::xml_document doc;
    doc.append_child("language").append_child("youwon").text() = "#winnings# / #winnings#";
    Language::getInstance().xml(doc);
    setCurrency("$");
    EXPECT_EQ(StatusText::winningText(10), " $10 /  $10");
}

}  // namespace
}  // namespace roulette

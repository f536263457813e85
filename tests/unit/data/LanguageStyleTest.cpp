/*
 * Pins down the two documents the client reads by key: the language table for its texts and the
 * style document for its colours. Each fixture binds a reference to a shared Language or Style
 * instance; the tests read the built-in content, then write over it through xml() or setProperty()
 * and read it back. A missing key is never an error here: texts and attributes come back empty and
 * colours come back as 0. Counts and positions are exact, so an entry added to or moved in an
 * embedded document means new numbers in these tests.
 */
#include "app/FreshProcess.h"
#include "ui/EmbeddedDocuments.h"
#include "ui/Language.h"
#include "ui/Style.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace roulette {
namespace {

// Members are constructed in declaration order, so FreshProcess exists before getInstance() is
// called. The instance is shared, and one test below replaces its whole table, while the others
// count on starting from the built-in one.
class LanguageTest : public testing::Test {
protected:
    FreshProcess fresh;
    Language& language = Language::getInstance();
};

// True for "error_" followed by digits alone: error_1004 counts, error_ok does not. The 6 is the
// length of "error_"; without the size check a bare "error_" would pass, since the loop would find
// no character to reject.
bool isServerErrorKey(const std::string& key) {
    if (!key.starts_with("error_") || key.size() == 6)
        return false;
    for (std::size_t i = 6; i < key.size(); ++i) {
        // isdigit() is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        if (!std::isdigit(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

// Entries are counted one by one and their names also go into a set. Both reach 443 only if no key
// occurs twice, because a duplicate would raise the first number and not the second.
TEST_F(LanguageTest, BuiltInTableHas443UniqueEntriesIn28CommentedSections) {
    std::set<std::string> keys;
    int entries = 0;
    int errorKeys = 0;
    for (const pugi::xml_node child : language.xml().document_element().children()) {
        if (child.type() != pugi::node_element)
            continue;
        ++entries;
        keys.insert(child.name());
        errorKeys += isServerErrorKey(child.name());
    }
    EXPECT_EQ(entries, 443);
    EXPECT_EQ(keys.size(), 443u);
    EXPECT_EQ(errorKeys, 71);
    // pugixml drops comments by default, so the embedded text is parsed a second time with
    // parse_comments to make the section headings countable.
    pugi::xml_document withComments;
    const auto text = embeddedLanguageXml();
    ASSERT_TRUE(withComments.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments));
    int sections = 0;
    for (const pugi::xml_node child : withComments.document_element().children()) {
        sections += child.type() == pugi::node_comment;
    }
    EXPECT_EQ(sections, 28);
    EXPECT_STREQ(language.xml().document_element().name(), "game");
}

// Collects the ids by walking the whole table, so an id added to some other entry fails the test
// as well as one that is lost.
TEST_F(LanguageTest, OnlyTheFiveClientErrorEntriesCarryAnId) {
    std::set<std::string> withId;
    for (const pugi::xml_node child : language.xml().document_element().children()) {
        if (child.attribute("id"))
            withId.insert(child.name());
        // No element has more than one attribute, so where there is an id it stands alone. Nodes
        // that are not elements pass through the first half of the condition.
        EXPECT_TRUE(child.type() != pugi::node_element ||
                    std::distance(child.attributes_begin(), child.attributes_end()) <= 1);
    }
    EXPECT_EQ(withId, (std::set<std::string>{"generic_wheel_error", "generic_communication_error",
                                             "generic_placebets_error", "generic_balance_error", "game_cancelled"}));
    EXPECT_EQ(language.getAttribute("generic_wheel_error", "id"), "7001");
    EXPECT_EQ(language.getAttribute("generic_communication_error", "id"), "7002");
    EXPECT_EQ(language.getAttribute("generic_placebets_error", "id"), "7003");
    EXPECT_EQ(language.getAttribute("generic_balance_error", "id"), "7004");
    EXPECT_EQ(language.getAttribute("game_cancelled", "id"), "7005");
    // An entry without the attribute and a key without an entry give the same empty answer, so a
    // caller can't tell the two apart.
    EXPECT_EQ(language.getAttribute("error", "id"), "");
    EXPECT_EQ(language.getAttribute("nosuchkey", "id"), "");
}

struct TextCase {
    const char* key;
    const char* text;
};

// LanguageTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BuiltInTexts : public LanguageTest, public testing::WithParamInterface<TextCase> {};

// The comparison is exact, down to the space that ends the sessionexpired text.
TEST_P(BuiltInTexts, HoldTheTextsTheClientReads) {
    EXPECT_EQ(language.getProperty(GetParam().key), GetParam().text);
}

// Keys are matched literally: error_0 and error_010 are separate cases, and "Error" gives an empty
// text although "error" has one.
INSTANTIATE_TEST_SUITE_P(
    Table, BuiltInTexts,
    testing::Values(
        TextCase{"error", "Error (#id#)"}, TextCase{"information", "Information (#id#)"},
        TextCase{"warning", "Warning (#id#)"}, TextCase{"error_ok", "OK"}, TextCase{"trio", "STREET"},
        TextCase{"six_number", "SIX NUMBER"}, TextCase{"bet", "TOTAL BET"}, TextCase{"gameid", "GAME NO."},
        TextCase{"neighbourbets3", "Voisins Du Zero"}, TextCase{"youwon", "YOU WIN: #winnings#"},
        TextCase{"maxtablebetis", "MAXIMUM TABLE BET IS #bet#"}, TextCase{"optimizingvideo", "Optimising Video..."},
        TextCase{"generic_placebets_error",
                 "You bets were not accepted by the server. Please contact Customer Support for assistance."},
        TextCase{"sessionexpired",
                 "Your session has expired because you were inactive for too long. Please return to the site to log "
                 "in again. "},
        TextCase{"lowsessionbalance",
                 "Your account balance is too low to play. Please set new session limit to continue playing."},
        TextCase{"error_1004", "You have lost your seat. Please restart the game."},
        TextCase{"error_010", "Please contact Customer Support for assistance."},
        TextCase{"error_0", "Please contact Customer Support for assistance."},
        TextCase{"error_10008", "You do not have sufficient funds to place this bet."},
        TextCase{"error_3003",
                 "Your bet exceeds the regulation limit. To continue playing, please close and reopen the game or "
                 "reload."},
        TextCase{"specialbet5", "Finale en plein 9"}, TextCase{"specialbet14", "Finale en plein 0"},
        TextCase{"specialbet1", "Finale 3/6"}, TextCase{"specialbet18", "Tiers du cylindre"},
        TextCase{"errorpage",
                 "There has been a problem with the Live Casino. Please try again later. Error Code: EV02"},
        TextCase{"payoutratio", "#payout# to 1"}, TextCase{"historygame", "Game No."},
        TextCase{"historypayout", "Payout"}, TextCase{"historycancelled", "Cancelled"}, TextCase{"gameinprogress", ""},
        TextCase{"Error", ""}));

// Tags and the *MIN_BET* mark come out of getProperty() as plain characters, so filling in or
// rendering them is left to whoever asks for the text.
TEST_F(LanguageTest, MarkupIsReturnedUnchanged) {
    EXPECT_NE(language.getProperty("bonusterms").find("<b>"), std::string::npos);
    EXPECT_NE(language.getProperty("bonusterms").find("*MIN_BET*"), std::string::npos);
    EXPECT_NE(language.getProperty("missingpage").find("<br/>"), std::string::npos);
    EXPECT_NE(language.getProperty("loginpage").find("<b>"), std::string::npos);
}

TEST_F(LanguageTest, ALoadedDocumentReplacesTheTableWithoutFallback) {
    pugi::xml_document loaded;
    // CDATA makes the bold tag part of the text instead of a child element. The root is called
    // texts here and game in the built-in table, and the lookups work with either.
    ASSERT_TRUE(loaded.load_string(
        "<texts><error>Fehler (#id#)</error><rebet><![CDATA[<b>NOCHMAL</b>]]></rebet><outer><inner>x</inner></outer>"
        "</texts>"));
    language.xml(loaded);
    EXPECT_EQ(language.getProperty("error"), "Fehler (#id#)");
    EXPECT_EQ(language.getProperty("rebet"), "<b>NOCHMAL</b>");
    EXPECT_EQ(language.getProperty("error_ok"), "");  // no fallback to the built-in table
    EXPECT_EQ(language.getProperty("inner"), "");     // nested elements are no entries
    loaded.reset();
    EXPECT_EQ(language.getProperty("error"), "Fehler (#id#)");  // the store keeps its own copy
}

// Needs no fixture, as it looks only at the embedded text. An XML declaration has to be the very
// first thing in a document, which is why the start is checked and not merely its presence.
TEST(EmbeddedDocuments, AreTheDataFilesOfTheRepository) {
    EXPECT_TRUE(embeddedLanguageXml().starts_with("<?xml"));
    EXPECT_NE(embeddedLanguageXml().find("<generic_placebets_error id=\"7003\">"), std::string_view::npos);
    EXPECT_TRUE(embeddedStyleXml().starts_with("<?xml"));
    EXPECT_NE(embeddedStyleXml().find("<highlightColor>F5AC02</highlightColor>"), std::string_view::npos);
}

class StyleTest : public testing::Test {
protected:
    FreshProcess fresh;
    Style& style = Style::getInstance();
};

TEST_F(StyleTest, BuiltInDocumentHas73EntriesInOrder) {
    std::vector<std::string> keys;
    for (const pugi::xml_node child : style.xml().document_element().children()) {
        if (child.type() == pugi::node_element)
            keys.push_back(child.name());
    }
    // This has to be an ASSERT: the fixed indexes below, up to 61, would read past the end of a
    // shorter list.
    ASSERT_EQ(keys.size(), 73u);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), 73u);
    EXPECT_EQ(keys.front(), "bgColor1");
    EXPECT_EQ(keys[2], "overlay");
    EXPECT_EQ(keys[7], "chipsBarColor1");
    EXPECT_EQ(keys[29], "highlightColor");
    EXPECT_EQ(keys[31], "cashier");
    EXPECT_EQ(keys[61], "helpBgColor1");
    EXPECT_EQ(keys.back(), "rouletteStatsTitleTxtColor");
    EXPECT_STREQ(style.xml().document_element().name(), "style");
}

struct ColourCase {
    const char* key;
    std::uint32_t colour;
};

class BuiltInColours : public StyleTest, public testing::WithParamInterface<ColourCase> {};

// The stored digits are read in base 16: highlightColor holds F5AC02, which is 245 × 65536 + 172 ×
// 256 + 2 = 16100354.
TEST_P(BuiltInColours, ReadAsHexadecimal) {
    EXPECT_EQ(style.getPropertyAsColor(GetParam().key), GetParam().colour);
}

// A result of 0 is also what black gives, so the colour alone doesn't show whether a key is
// missing or holds text that is no colour, as with overlay.
INSTANTIATE_TEST_SUITE_P(Table, BuiltInColours,
                         testing::Values(ColourCase{"highlightColor", 16100354},
                                         ColourCase{"lcdPanelsTitleTxt", 0xFFFF00},
                                         ColourCase{"lcdPanelsTxt", 0xFFFFFF}, ColourCase{"gameTimerTxt", 16776960},
                                         ColourCase{"gameMessagesTxt", 0xFFFFFF},
                                         ColourCase{"winningMessagesTxt", 0xFFFF00}, ColourCase{"buttonTxt", 0x333333},
                                         ColourCase{"buttonRolloverTxt", 0}, ColourCase{"buttonDisabledTxt", 0x666666},
                                         ColourCase{"nosuchkey", 0}, ColourCase{"overlay", 0}));

struct ParseCase {
    const char* value;
    std::uint32_t colour;
};

class ColourParsing : public StyleTest, public testing::WithParamInterface<ParseCase> {};

// Stores the raw text first and then reads it as a colour, so each case runs the whole way from
// setProperty() to the number.
TEST_P(ColourParsing, PrefixIsAddedBeforeParsing) {
    style.setProperty("gameTimerTxt", GetParam().value);
    EXPECT_EQ(style.getPropertyAsColor("gameTimerTxt"), GetParam().colour) << GetParam().value;
}

// Values are bare hexadecimal digits in either case, and the whole text must parse: F5AC02x gives
// 0, not the colour of its first six digits. A value that brings its own 0x or # also gives 0.
// Fewer than six digits are fine, so 00ff is 255.
INSTANTIATE_TEST_SUITE_P(Values, ColourParsing,
                         testing::Values(ParseCase{"FFFF00", 16776960}, ParseCase{"ffff00", 16776960},
                                         ParseCase{"0xFFFF00", 0}, ParseCase{"#FFFF00", 0}, ParseCase{"", 0},
                                         ParseCase{"red", 0}, ParseCase{"F5AC02x", 0}, ParseCase{"-1", 0},
                                         ParseCase{"00ff", 255}));

TEST_F(StyleTest, AttributesAndSetProperty) {
    EXPECT_EQ(style.getAttribute("borderColor", "thickness"), "1");
    EXPECT_EQ(style.getAttribute("overlay", "thickness"), "");
    EXPECT_EQ(style.getAttribute("historymini", "url"), "/player/miniholder/holder.jsp");
    EXPECT_EQ(style.getAttribute("cashier", "w"), "799");
    EXPECT_EQ(style.getAttribute("help", "label"), "help");
    // Setting an unknown key creates the entry, and setting a known one replaces its text.
    style.setProperty("newKey", "ABCDEF");
    EXPECT_EQ(style.getProperty("newKey"), "ABCDEF");
    EXPECT_EQ(style.getPropertyAsColor("newKey"), 0xABCDEFu);
    style.setProperty("overlay", "true");
    EXPECT_EQ(style.getProperty("overlay"), "true");
}

TEST_F(StyleTest, ALoadedDocumentReplacesTheDefaults) {
    pugi::xml_document loaded;
    ASSERT_TRUE(loaded.load_string("<style><gameTimerTxt>0xFFFF00</gameTimerTxt></style>"));
    style.xml(loaded);
    EXPECT_EQ(style.getPropertyAsColor("gameTimerTxt"), 0u);  // black countdown digits
    // The built-in F5AC02 is gone: keys the loaded document lacks are not filled from the
    // defaults.
    EXPECT_EQ(style.getProperty("highlightColor"), "");
}

}  // namespace
}  // namespace roulette

// A language document made of the built-in table with a language's own words over it, and the
// studio's languages checked against the built-in table they are served over.
#include "login/LoginTexts.h"
#include "ui/EmbeddedDocuments.h"
#include "ui/LanguageOverlay.h"
#include "utilities/DocumentEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace roulette {
namespace {

pugi::xml_document parsed(const std::string& text) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_string(text.c_str())) << text;
    return document;
}

std::vector<std::string> keysOf(const pugi::xml_document& document) {
    std::vector<std::string> keys;
    for (const pugi::xml_node entry : document.document_element().children()) {
        keys.emplace_back(entry.name());
    }
    return keys;
}

TEST(LanguageOverlay, ChangedEntriesTakeTheirPlaceAndNewOnesComeLast) {
    const auto merged = LanguageOverlay::merge(R"(<game><a>A</a><b id="1"><![CDATA[B <b>x</b>]]></b><c>C</c></game>)",
                                               R"(<game><!-- words --><b id="7"><![CDATA[Bee]]></b><z>Zed</z></game>)");
    ASSERT_EQ(merged.error, "");
    const pugi::xml_document document = parsed(merged.document);
    EXPECT_EQ(keysOf(document), (std::vector<std::string>{"a", "b", "c", "z"}));
    EXPECT_EQ(DocumentEntries::text(DocumentEntries::entry(document, "a")), "A");
    EXPECT_EQ(DocumentEntries::text(DocumentEntries::entry(document, "b")), "Bee");
    EXPECT_EQ(DocumentEntries::attribute(document, "b", "id"), "7");
    EXPECT_EQ(DocumentEntries::text(DocumentEntries::entry(document, "z")), "Zed");
}

TEST(LanguageOverlay, NoChangesGiveTheBaseAndADamagedTextGivesAnError) {
    const auto same = LanguageOverlay::merge("<game><a>A</a></game>", "<game/>");
    EXPECT_EQ(DocumentEntries::text(DocumentEntries::entry(parsed(same.document), "a")), "A");
    EXPECT_NE(LanguageOverlay::merge("<game><a>", "<game/>").error, "");
    EXPECT_NE(LanguageOverlay::merge("<game/>", "<game><a></game>").error, "");
    EXPECT_NE(LanguageOverlay::merge("<game/>", "").error, "");
    EXPECT_EQ(LanguageOverlay::merge("<game/>", "<game/>").error, "");
}

// The studio's words for one language, over the built-in table as the studio serves them.
struct StudioLanguage {
    const char* code;
    bool everyKey;  // translations hold every key; the English only what it words otherwise
};

class StudioLanguages : public testing::TestWithParam<StudioLanguage> {
protected:
    void SetUp() override {
        std::ifstream file(std::string(ROULETTE_SOURCE_DIR) + "/data/studio-languages/" + GetParam().code + ".xml");
        ASSERT_TRUE(file) << GetParam().code;
        std::ostringstream text;
        text << file.rdbuf();
        ASSERT_TRUE(words.load_string(text.str().c_str()));
        DocumentEntries::parseBuiltIn(builtIn, embeddedLanguageXml());
        const auto merged = LanguageOverlay::merge(embeddedLanguageXml(), text.str());
        ASSERT_EQ(merged.error, "");
        ASSERT_TRUE(served.load_string(merged.document.c_str()));
    }

    pugi::xml_document words;
    pugi::xml_document builtIn;
    pugi::xml_document served;
};

// A key the built-in table gains needs its words in each translation (data/studio-languages).
TEST_P(StudioLanguages, TranslateEveryKeyOfTheBuiltInTableAndNoOther) {
    if (GetParam().everyKey) {
        EXPECT_EQ(LanguageOverlay::keysNotIn(builtIn, words), std::vector<std::string>{});
    }
    for (const std::string& key : keysOf(words)) {
        EXPECT_TRUE(DocumentEntries::entry(builtIn, key)) << key << " is no key of the built-in table";
    }
    EXPECT_EQ(keysOf(served), keysOf(builtIn));
}

// Every placeholder, tag and id of an English text is in its words too, so the client fills
// them in the same way.
TEST_P(StudioLanguages, KeepEveryPlaceholderTagAndId) {
    const std::regex marks(R"(#\w+#|\*[A-Z_]+\*|<[^>]+>)");
    const auto marksOf = [&marks](const std::string& text) {
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), marks); it != std::sregex_iterator(); ++it) {
            found.insert(it->str());
        }
        return found;
    };
    for (const pugi::xml_node entry : words.document_element().children()) {
        const std::string key = entry.name();
        EXPECT_EQ(marksOf(DocumentEntries::text(entry)),
                  marksOf(DocumentEntries::text(DocumentEntries::entry(builtIn, key))))
            << key;
        EXPECT_STREQ(entry.attribute("id").value(), DocumentEntries::entry(builtIn, key).attribute("id").value())
            << key;
        EXPECT_FALSE(DocumentEntries::text(entry).empty()) << key;
    }
}

// A touch app: no served text asks the player to click.
TEST_P(StudioLanguages, NeverSayClick) {
    for (const pugi::xml_node entry : served.document_element().children()) {
        std::string text = DocumentEntries::text(entry);
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(text.find("click"), std::string::npos) << entry.name() << ": " << text;
    }
}

// The popups that tell of money say what became of it and what the player can do.
TEST_P(StudioLanguages, MoneyPopupsSayWhatToDo) {
    const std::string cashier = DocumentEntries::text(DocumentEntries::entry(served, "cashier"));
    EXPECT_NE(DocumentEntries::text(DocumentEntries::entry(served, "lowbalance")).find(cashier), std::string::npos)
        << "the low-balance text names the " << cashier << " button";
    EXPECT_NE(DocumentEntries::text(DocumentEntries::entry(served, "game_cancelled")),
              DocumentEntries::text(DocumentEntries::entry(builtIn, "game_cancelled")));
}

// The login form shows before any document is loaded, so it has its words built in: the same
// words as the language's document.
TEST_P(StudioLanguages, LoginWordsBuiltInAreTheServedOnes) {
    for (const pugi::xml_node entry : served.document_element().children()) {
        const std::string key = entry.name();
        if (!key.starts_with("login") || key == "loginpage")  // the page's text, not the form's
            continue;
        EXPECT_EQ(LoginTexts::of(GetParam().code, key), DocumentEntries::text(entry)) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, StudioLanguages,
                         testing::Values(StudioLanguage{"en", false}, StudioLanguage{"it", true},
                                         StudioLanguage{"de", true}),
                         [](const testing::TestParamInfo<StudioLanguage>& param) {
                             return std::string(param.param.code);
                         });

}  // namespace
}  // namespace roulette

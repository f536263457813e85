#pragma once

#include "ShellFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "ui/EmbeddedDocuments.h"
#include "ui/LanguageOverlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace roulette::test {

// The language document the studio serves for `code`: its words (data/studio-languages) over
// the client's built-in English table.
inline std::string servedLanguage(const std::string& code) {
    std::ifstream file(std::string(ROULETTE_SOURCE_DIR) + "/data/studio-languages/" + code + ".xml");
    EXPECT_TRUE(file) << code;
    std::ostringstream words;
    words << file.rdbuf();
    const LanguageOverlay::Result served = LanguageOverlay::merge(embeddedLanguageXml(), words.str());
    EXPECT_EQ(served.error, "") << code;
    return served.document;
}

enum class Variant { Tablet, Android };

// One variant of the client with one language the studio serves.
struct LanguageCase {
    const char* name;
    Variant variant;
    const char* code;
};

// Every language the studio serves on both variants, for a table of cases.
inline std::vector<LanguageCase> servedLanguageCases() {
    return {{"tabletEn", Variant::Tablet, "en"}, {"androidEn", Variant::Android, "en"},
            {"tabletIt", Variant::Tablet, "it"}, {"androidIt", Variant::Android, "it"},
            {"tabletDe", Variant::Tablet, "de"}, {"androidDe", Variant::Android, "de"}};
}

inline std::string languageCaseName(const testing::TestParamInfo<LanguageCase>& param) {
    return param.param.name;
}

// The shell of the case's variant against a casino that serves the case's language document,
// chosen on the start screen.
class ServedLanguageShell : public ShellFixture, public testing::WithParamInterface<LanguageCase> {
protected:
    void makeClient() {
        documents[documentPath()] = servedLanguage(GetParam().code);
        view = std::make_unique<StageView>(test.frames);
        if (GetParam().variant == Variant::Android) {
            client = exposed<RouletteMobileAndroid>();
        } else {
            client = exposed<RouletteMobile>();
        }
        client->startScreen().chooseLanguage(GetParam().code);
    }
    // Free play chosen, until the screen is laid out with the case's language.
    void layOut() {
        client->startScreen().chooseFreePlay();
        settle();
        ASSERT_TRUE(client->laidOut());
        ASSERT_EQ(requestsTo(documentPath()), 1u);
    }
    void TearDown() override { client.reset(); }

    std::unique_ptr<RouletteMobile> client;
    Clip* stage = nullptr;
    GameStatus* status = nullptr;
    BetSpots* table = nullptr;
    BetSpots* zoomed = nullptr;

private:
    [[nodiscard]] std::string documentPath() const {
        return "/player/games/languages/" + std::string(GetParam().code) + ".xml";
    }
    template <class Shell>
    std::unique_ptr<RouletteMobile> exposed() {
        auto made = std::make_unique<ExposedShell<Shell>>(platform, *view);
        stage = made->stageRoot;
        status = made->gameStatusMC;
        table = made->betSpotsMC;
        zoomed = made->betSpotsZoomInMC;
        return made;
    }
};

}  // namespace roulette::test

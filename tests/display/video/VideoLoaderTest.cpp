// The loading box's one line stays inside the box in every language's words: a text too long at
// the box's size is set smaller, never below the least size, and a short one keeps the size.
#include "app/FreshProcess.h"
#include "display/TextField.h"
#include "media/VideoLoader.h"

#include <gtest/gtest.h>

namespace roulette::test {
namespace {

struct LoaderText {
    const char* name;
    const char* text;
    bool shrunk;
};

class VideoLoaderText : public testing::TestWithParam<LoaderText> {
protected:
    FreshProcess fresh;
};

TEST_P(VideoLoaderText, StaysInsideTheBoxAtTheLargestSizeThatFits) {
    VideoLoader loader(QStringLiteral("loadingMsg"));
    loader.setText(QString::fromUtf8(GetParam().text));
    const TextField& field = loader.text();
    EXPECT_LE(field.x() + field.textWidth(), VideoLoader::kWidth);
    EXPECT_LE(field.textWidth(), VideoLoader::textRoom());
    EXPECT_GE(field.y(), 0);
    EXPECT_LE(field.y() + field.textHeight(), VideoLoader::kHeight);
    EXPECT_GE(field.format().size, VideoLoader::kLeastTextSize);
    EXPECT_EQ(field.format().size < VideoLoader::kTextSize, GetParam().shrunk);
}

INSTANTIATE_TEST_SUITE_P(Languages, VideoLoaderText,
                         testing::Values(LoaderText{"English", "Connecting to Live Video...", false},
                                         LoaderText{"Italian", "Connessione al video dal vivo...", true},
                                         LoaderText{"German", "Verbindung zum Live-Video...", false}),
                         [](const testing::TestParamInfo<LoaderText>& text) { return std::string(text.param.name); });

// A long text, then a short one: the short one is set at the box's own size again.
TEST(VideoLoader, AShortTextAfterALongOneHasTheFullSizeAgain) {
    FreshProcess fresh;
    VideoLoader loader(QStringLiteral("loadingMsg"));
    loader.setText(QStringLiteral("Connessione al video dal vivo in corso, attendere..."));
    EXPECT_LT(loader.text().format().size, VideoLoader::kTextSize);
    loader.setText(QStringLiteral("Loading"));
    EXPECT_EQ(loader.text().format().size, VideoLoader::kTextSize);
}

}  // namespace
}  // namespace roulette::test

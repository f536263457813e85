/*
 * Runs a ResultAnnouncer against a speech object that records what it is told to say, and compares
 * the recorded texts and trace lines with what is expected. Each test sets the global speaking
 * flag, the language document or the voice, then passes results and winnings to the announcer as a
 * game would. The flag, State and Language are shared by the whole process, so the tests lean on
 * the fixture to begin from a known start.
 */
#include "games/ResultAnnouncer.h"

#include "app/FreshProcess.h"
#include "platform/testing/RecordingSpeech.h"
#include "stores/State.h"
#include "ui/Language.h"
#include "unit/data/TraceCapture.h"
#include "utilities/GlobalConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace roulette {
namespace {

using Said = std::vector<std::string>;

class ResultAnnouncerTest : public testing::Test {
protected:
    // The one-character currency gives the shown amount a symbol, so a spoken "180" proves that
    // the symbol has been left out.
    ResultAnnouncerTest() {
        pugi::xml_document doc;
        doc.append_child("state").append_child("currency_code").text() = "$";
        State::getInstance().xml(doc);
    }

    // Declared first, so it is built before the recorders and destroyed after them. The
    // constructor body runs later still and writes its currency into the fresh state.
    FreshProcess fresh;
    TraceCapture trace;
    RecordingSpeech speech;
};

struct SpokenCase {
    const char* result;
    double won;
    Said said;
};

class SpokenTexts : public ResultAnnouncerTest, public testing::WithParamInterface<SpokenCase> {};

// What a voice reads: the colour word in lower case, the amount without symbol or separators.
TEST_P(SpokenTexts, ResultThenWinningsAsTheyAreShown) {
    GlobalConfig::SPEAK_RESULTS = true;
    ResultAnnouncer announcer(speech);
    announcer.resultShown(GetParam().result);
    announcer.winningsShown(GetParam().won);
    EXPECT_EQ(speech.said, GetParam().said);
    EXPECT_TRUE(trace.lines.empty());
}

// 1250.5 is spoken with two decimals and no thousands comma, while the whole 180 gets no decimals.
// "x" has no leading number, so no result is said, yet its winnings still are.
INSTANTIATE_TEST_SUITE_P(Results, SpokenTexts,
                         testing::Values(SpokenCase{"17", 180, {"17 black", "you win: 180"}},
                                         SpokenCase{"32 red even", 1250.5, {"32 red", "you win: 1250.50"}},
                                         SpokenCase{"0", 0.25, {"0 green", "you win: 0.25"}},
                                         SpokenCase{"x", 36, {"you win: 36"}}));

// Lower case applies to the whole translated sentence, not just the colour: "Vous" becomes "vous"
// and 2000 takes the place of the placeholder.
TEST_F(ResultAnnouncerTest, WordsComeFromTheLanguageDocument) {
    pugi::xml_document doc;
    auto root = doc.append_child("language");
    root.append_child("black").text() = "Noir";
    root.append_child("youwon").text() = "Vous gagnez #winnings# !";
    Language::getInstance().xml(doc);
    GlobalConfig::SPEAK_RESULTS = true;
    ResultAnnouncer announcer(speech);
    announcer.resultShown("17");
    announcer.winningsShown(2000);
    EXPECT_EQ(speech.said, (Said{"17 noir", "vous gagnez 2000 !"}));
}

// An empty language document supplies no colour word, which leaves "17" alone. The winnings text
// comes out empty and is skipped, so speech.said holds one entry and not two.
TEST_F(ResultAnnouncerTest, MissingWordsLeaveTheNumberAndNothingBlankIsSaid) {
    pugi::xml_document doc;
    doc.append_child("language");
    Language::getInstance().xml(doc);
    GlobalConfig::SPEAK_RESULTS = true;
    ResultAnnouncer announcer(speech);
    announcer.resultShown("17");
    announcer.winningsShown(180);
    EXPECT_EQ(speech.said, (Said{"17"}));
}

// The flag is never set here, so the test depends on it being off at the start. Losing the voice
// is not traced either while speaking is off.
TEST_F(ResultAnnouncerTest, SpeakingOffSaysNothingAndTracesNothing) {
    ResultAnnouncer announcer(speech);
    announcer.resultShown("17");
    announcer.winningsShown(180);
    speech.removeVoice("no voice");
    announcer.resultShown("5");
    EXPECT_TRUE(speech.said.empty());
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(ResultAnnouncerTest, SpeakingIsReadAtEachResultSoItCanBeTurnedOnAndOff) {
    ResultAnnouncer announcer(speech);
    announcer.resultShown("17");
    GlobalConfig::SPEAK_RESULTS = true;
    announcer.resultShown("5");
    GlobalConfig::SPEAK_RESULTS = false;
    announcer.winningsShown(180);
    EXPECT_EQ(speech.said, (Said{"5 red"}));
}

// The inner blocks end each announcer's life before stops is read. The first was given only "x",
// which produces no speech, so it must leave the voice alone.
TEST_F(ResultAnnouncerTest, ItsEndStopsTheVoiceOnlyWhenItHasSpoken) {
    GlobalConfig::SPEAK_RESULTS = true;
    {
        ResultAnnouncer silent(speech);
        silent.resultShown("x");
    }
    EXPECT_EQ(speech.stops, 0);
    {
        ResultAnnouncer announcer(speech);
        announcer.resultShown("17");
    }
    EXPECT_EQ(speech.stops, 1);
}

TEST_F(ResultAnnouncerTest, WithoutAVoiceNothingIsSaidAndOneLineTracedAtTheStart) {
    // The voice goes before the announcer is built, and the flag is already on, so the constructor
    // itself writes the trace line.
    speech.removeVoice("no sound device");
    GlobalConfig::SPEAK_RESULTS = true;
    ResultAnnouncer announcer(speech);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"[SPEECH] results are not spoken: no sound device"}));
    // Six further calls must not add a line; the count stays at one.
    for (int game = 0; game < 3; ++game) {
        announcer.resultShown("17");
        announcer.winningsShown(180);
    }
    EXPECT_TRUE(speech.said.empty());
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(ResultAnnouncerTest, AVoiceLostDuringPlayStopsTheSpeakingWithOneLine) {
    GlobalConfig::SPEAK_RESULTS = true;
    ResultAnnouncer announcer(speech);
    announcer.resultShown("17");
    speech.removeVoice("flite: Audio device does not support format");
    // This call is the first to meet the missing voice and traces the reason; the result after it
    // adds no second line.
    announcer.winningsShown(180);
    announcer.resultShown("5");
    EXPECT_EQ(speech.said, (Said{"17 black"}));
    EXPECT_EQ(
        trace.lines,
        (std::vector<std::string>{"[SPEECH] results are not spoken: flite: Audio device does not support format"}));
}

}  // namespace
}  // namespace roulette

// The Qt speech on whatever this machine has: an engine with or without a sound device. The
// test never needs a sound card; it checks that the speech either speaks or says why not.
#include "platform/qt/QtSpeech.h"

#include "app/FreshProcess.h"
#include "support/QtMessages.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <vector>

namespace roulette {
namespace {

using test::ExpectedQtWarning;

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

class QtSpeechTest : public testing::Test {
protected:
    FreshProcess fresh;
    // Without a sound server the audio layer under the engine says so once.
    ExpectedQtWarning noSoundServer{"pa_context_connect"};
    QtSpeech speech;
};

TEST_F(QtSpeechTest, LoadsNoEngineUntilItIsFirstAsked) {
    EXPECT_EQ(speech.engineName(), "");
    EXPECT_TRUE(speech.voices().empty());
    speech.stop();
    EXPECT_EQ(speech.engineName(), "");
    EXPECT_EQ(noSoundServer.seen(), 0);
}

// The flite engine is among the client's packages, so an engine is always there; the sound
// device may not be, and then the speech reports it and stays silent.
TEST_F(QtSpeechTest, EitherSpeaksOrReportsWhyItCannot) {
    EXPECT_THAT(QtSpeech::engines(), testing::Contains("flite"));
    const bool available = speech.available();
    const std::string reason = speech.unavailableReason();
    std::cout << "engines: " << joined(QtSpeech::engines()) << "; in use: " << speech.engineName()
              << "; voices: " << joined(speech.voices()) << "; "
              << (available ? std::string("available") : "not available: " + reason) << '\n';
    EXPECT_EQ(available, reason.empty());
    EXPECT_FALSE(speech.engineName().empty());
    speech.say("17 black");
    // A voice that fails while speaking reports it on a later turn; the two readings agree either way.
    test::runEventLoopFor(std::chrono::milliseconds(300));
    EXPECT_EQ(speech.available(), speech.unavailableReason().empty());
    if (!available) {
        EXPECT_FALSE(speech.available()) << "an unavailable speech never becomes available";
    }
    speech.stop();
}

}  // namespace
}  // namespace roulette

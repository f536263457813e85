/*
 * Passes result and winnings texts to a speech engine. Both entry points ask `ready` first and
 * then hand their text to `say`, which notes that something was spoken; the destructor goes by
 * that note. The engine is held by reference and has to outlive the announcer.
 */
#include "games/ResultAnnouncer.h"

#include "games/StatusText.h"
#include "platform/Speech.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

namespace roulette {

ResultAnnouncer::ResultAnnouncer(Speech& voice) : speech(voice) {
    // The answer is dropped; the call is made for its effects, the early query of the engine and
    // the trace if it is unavailable.
    static_cast<void>(ready());
}

ResultAnnouncer::~ResultAnnouncer() {
    // Without this condition, an announcer that said nothing would cut off speech started
    // elsewhere on the same engine.
    if (spoken) {
        speech.stop();
    }
}

void ResultAnnouncer::resultShown(std::string_view result) {
    if (!ready()) {
        return;
    }
    if (const auto text = StatusText::spokenResultText(result)) {
        say(*text);
    }
}

void ResultAnnouncer::winningsShown(double amount) {
    if (ready()) {
        say(StatusText::spokenWinningText(amount));
    }
}

void ResultAnnouncer::say(const std::string& text) {
    // A language document without the words leaves blanks, which a voice would only pause on.
    const std::string words = Utils::trim(text);
    if (!words.empty()) {
        speech.say(words);
        spoken = true;
    }
}

bool ResultAnnouncer::ready() {
    if (!GlobalConfig::SPEAK_RESULTS) {
        return false;
    }
    if (speech.available()) {
        return true;
    }
    if (!unavailableTraced) {
        unavailableTraced = true;
        Debug::log("[SPEECH] results are not spoken: " + speech.unavailableReason());
    }
    return false;
}

}  // namespace roulette

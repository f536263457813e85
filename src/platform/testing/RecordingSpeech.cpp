/*
 * Keeps a text only while a voice is available.
 */
#include "platform/testing/RecordingSpeech.h"

namespace roulette {

void RecordingSpeech::say(const std::string& text) {
    if (available()) {
        said.push_back(text);
    }
}

}  // namespace roulette

#pragma once

#include <string>
#include <string_view>

namespace roulette {

class Speech;

// Speaks the end of a game as the status panel shows it, when the player has asked for it
// (GlobalConfig::SPEAK_RESULTS, read at each call): the winning number and its colour as the
// result is shown ("17 black"), the amount as the winnings are ("you win: 180"). Where the
// speech is not available it says nothing at all and traces why, once for its lifetime; with
// speaking off it neither speaks nor traces. Made with speaking on, it asks the speech at once,
// so an engine loads at start-up rather than in the middle of a result. Once it has spoken,
// its end stops whatever is still being said.
class ResultAnnouncer {
public:
    explicit ResultAnnouncer(Speech& voice);
    ResultAnnouncer(const ResultAnnouncer&) = delete;
    ResultAnnouncer& operator=(const ResultAnnouncer&) = delete;
    ~ResultAnnouncer();

    // The result text of the game channel, as given to the status panel.
    void resultShown(std::string_view result);
    void winningsShown(double amount);

private:
    // True when speaking is on and the speech can speak.
    [[nodiscard]] bool ready();
    // Says the text without its surrounding blanks; a blank text is not said.
    void say(const std::string& text);

    Speech& speech;
    bool unavailableTraced = false;
    bool spoken = false;
};

}  // namespace roulette

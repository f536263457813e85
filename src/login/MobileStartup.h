#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"

#include <string>

namespace roulette {

class ShapeClip;
class TextField;
struct Platform;

// The start screen, in its first form: a full-stage cover with one free-play button. The
// player's choice is announced as "free_play" (the real-play path, "login_success", comes
// with the login form). It keeps the free-play player's identity in the local storage area
// "mobile" (`email`, `userID`), so a returning player keeps the same user id.
//
// The operations the shell and the command line use, which every form of this screen keeps:
// - `chooseFreePlay(version)`: the player's free-play choice with a table version, as the
//   buttons make it; ignored while a launch is already waiting;
// - `freePlayError()`: the free-play launch failed: the choices come back, the waiting stops;
// - `returnToChoices()`: the start-up after a choice failed: the choices come back;
// - `userID` (read): the player fragment of the free-play launch; (write) keeps a user id;
// - `launchSite()`: opens the operator's main site in the browser.
class MobileStartup : public Clip, public EventDispatcher {
public:
    static constexpr const char* FREE_PLAY = events::kFreePlay;
    static constexpr const char* kStorageArea = "mobile";
    static constexpr bool kHasRealPlay = false;

    explicit MobileStartup(Platform& platform, QGraphicsItem* parent = nullptr);

    void chooseFreePlay(const std::string& version = "social");
    void freePlayError();
    void returnToChoices();
    // "&user_id=" + the stored user id (when there is one), then "&email=" + the stored
    // e-mail address; both percent-encoded.
    [[nodiscard]] std::string userID() const;
    void userID(const std::string& id);
    void launchSite();
    // Whether real play may be offered (the Android phone client offers free play only).
    void offerRealPlay(bool offered) { realPlayOffered = offered; }
    // True when a real-play choice is on screen; this form of the screen has none yet.
    [[nodiscard]] bool offersRealPlay() const { return realPlayOffered && kHasRealPlay; }
    // Lays the screen out again for the stage size of the registry.
    void fitStage();

    // A choice was made and its launch has not come back yet.
    [[nodiscard]] bool waiting() const { return isWaiting; }

private:
    void showChoices(bool on);

    Platform& platform;
    ShapeClip* background;
    TextField* title;
    Clip* playOptionsMC;
    Clip* freeBtn;
    TextField* loaderMC;
    bool isWaiting = false;
    bool realPlayOffered = true;
};

}  // namespace roulette

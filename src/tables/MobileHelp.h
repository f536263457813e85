#pragma once

#include "display/Clip.h"
#include "platform/DocumentLoader.h"
#include "platform/Lifetime.h"

namespace roulette {

struct Platform;
class Device;
class HelpText;
class ScrollPane;
class TextField;

// The help window (`HelpAsset`: `bg` holding `MHelpBG`, `titleTxt`, the 440 × 718 scroll
// pane `helpContent` whose content is `helpTxt`, and `closeBtn`). `showHelp` shows it and,
// until the help document has been shown once, requests the document with the title
// "helptitle (loading...)". The document's markup is cut down to the help subset
// (HelpMarkup) before it is shown; a link opens in the browser only on the player's tap and
// only for an http or https address. Once loaded, every opening only shows the window. A
// document that failed to load leaves the loading title; the next opening requests it again.
// Closing only hides the window.
class MobileHelp : public Clip {
public:
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 800;
    static constexpr double kPaneWidth = 440;
    static constexpr double kPaneHeight = 718;

    explicit MobileHelp(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showHelp();
    void close();

    [[nodiscard]] bool helpLoaded() const { return loaded; }
    [[nodiscard]] ScrollPane& pane() const { return *helpContent; }
    [[nodiscard]] HelpText& text() const { return *helpTxt; }
    [[nodiscard]] TextField& title() const { return *titleTxt; }
    [[nodiscard]] Clip& closeButton() const { return *closeBtn; }
    // The help document of the language chosen (`GlobalConfig::LANGUAGE`): its code in the
    // folder after "help/" of `Config::MOBILE_HELP_PATH`.
    [[nodiscard]] std::string address() const;

private:
    void helpArrived();

    Device& device;
    DocumentLoader loader;
    TextField* titleTxt;
    ScrollPane* helpContent;
    HelpText* helpTxt;
    Clip* closeBtn;
    bool loaded = false;
    bool loading = false;
    Lifetime lifetime;
};

}  // namespace roulette

#pragma once

#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "ui/BaseWindow.h"

#include <functional>
#include <optional>
#include <string>

namespace roulette {

class Language;
class ScreenReport;
class ShapeClip;
class TextField;

// The one popup of the client: an error or information message whose title carries a code,
// closed by the player with OK or the close button, or a message box without buttons.
//
// Guarantees:
// - at most one popup is shown; showing one while another is shown closes the old one first,
//   which sends the close event (under the name stored last) once;
// - a shown popup sits on a full-stage backdrop that takes every touch meant for what lies
//   below it;
// - the close event (a plain event, "PopupClosed" unless a caller named another) is sent once
//   per shown popup that closes, and never when nothing was shown;
// - an empty message shows nothing and sends nothing;
// - the window is opaque and fits the stage; the code of the title is drawn beside the rest
//   of the title, smaller and muted, as a reference (`title()` gives the whole title).
// The stage size and the mobile layout come from GlobalConfig at the time of showing.
class PopupWindow : public BaseWindow, public EventDispatcher {
public:
    explicit PopupWindow(Language& language, QGraphicsItem* parent = nullptr);

    // A popup with a dark red header.
    void showError(const std::string& title, const std::string& message, const std::string& code = {},
                   const std::string& closeEvent = events::kPopupClosed);
    // A popup with a felt green header.
    void showInfo(const std::string& title, const std::string& message, const std::string& code = {},
                  const std::string& closeEvent = events::kPopupClosed);
    // Builds and shows the popup; every "#id#" of the title becomes the code, or "-1" without one.
    void generateWindow(const std::string& title, const std::string& message, const std::string& code,
                        std::uint32_t headerTopColor, std::uint32_t headerBottomColor);
    // A message-only box without header or buttons; it closes only through popupClose.
    void generateSimpleWindow(const std::string& message, std::optional<TextFormat> format = std::nullopt);
    // Closes the popup shown, if any, and then sends the close event.
    void popupClose();

    [[nodiscard]] bool showing() const { return shownWindow != nullptr; }
    [[nodiscard]] const std::string& closeEventName() const { return closeEvent; }
    // The message of the popup shown (plain text); empty when closed.
    [[nodiscard]] QString messageText() const;
    // Every popup shown and closed from now on is reported to `report` (nullptr: to no one).
    void reportTo(ScreenReport* report) { screenReport = report; }
    // Runs each time a popup or message box is shown, once it is up.
    std::function<void()> onShown;
    // Runs each time a shown popup or message box closes, after its close event.
    std::function<void()> onClosed;

private:
    void showPopup(const char* kind, const std::string& title, const std::string& message, const std::string& code,
                   const std::string& closeEventName, std::uint32_t top, std::uint32_t bottom);
    void present(const char* kind);

    Language& language;
    Clip* shownWindow = nullptr;
    ShapeClip* backdrop;
    TextField* message = nullptr;
    std::string closeEvent = events::kPopupClosed;
    const char* pendingKind = nullptr;
    ScreenReport* screenReport = nullptr;
};

}  // namespace roulette

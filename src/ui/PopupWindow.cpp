/*
 * Builds popup windows over a dimmed stage and tells listeners when one opens or closes. showError
 * and showInfo go through showPopup to generateWindow, while generateSimpleWindow makes a box
 * without buttons; both builders first close what is open, then measure the wrapped message, size
 * the frame from it and end in present. A non-null shownWindow marks a popup as open: present sets
 * it, and popupClose clears it before telling anyone.
 */
#include "ui/PopupWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "ui/Language.h"
#include "ui/PopupLook.h"
#include "ui/ScreenReport.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <cmath>
#include <memory>

namespace roulette {

namespace {

constexpr double kBoxShare = 0.6;  // of the popup's width, for a message box

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A word-wrapped HTML message of a fixed width, as both kinds of window show it.
std::unique_ptr<TextField> wrappedMessage(const std::string& text, const TextFormat& format, double width) {
    auto field = std::make_unique<TextField>();
    field->setFormat(format);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(width);
    field->setHtmlText(qs(text));
    return field;
}

// A title in two parts: the words, and the code as a reference beside them. The reference is
// the title's first "(#id#)", or its first "#id#"; every other "#id#" takes the code in place.
struct TitleParts {
    std::string words;
    std::string reference;
};

// Strips spaces only, not tabs or line ends; a text made of spaces gives the empty text.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// For the title "Error (#id#)" and the code "42" the marker is found at 6 with length 6, which
// gives the words "Error" and the reference "(42)". The bracketed form wins even when a bare
// "#id#" stands before it.
TitleParts splitTitle(const std::string& title, const std::string& code) {
    static const std::string kId = "#id#";
    static const std::string kBracketed = "(" + kId + ")";
    std::size_t at = title.find(kBracketed);
    std::size_t length = kBracketed.size();
    if (at == std::string::npos) {
        at = title.find(kId);
        length = kId.size();
    }
    if (at == std::string::npos) {
        return {title, {}};
    }
    // Both cuts use `at`, an offset into the title as given, so they come before the code is put
    // into the rest, which can change its length.
    const std::string reference = Utils::replace(title.substr(at, length), kId, code);
    std::string rest = title;
    rest.erase(at, length);
    return {trimmed(Utils::replace(rest, kId, code)), reference};
}

}  // namespace

PopupWindow::PopupWindow(Language& texts, QGraphicsItem* parent) : BaseWindow(parent), language(texts) {
    backdrop = addChild(QStringLiteral("bg"), new ShapeClip);
    backdrop->setVisible(false);
    // Behind the window container, which BaseWindow made first.
    backdrop->stackBefore(window);
    setVisible(false);
}

void PopupWindow::showError(const std::string& title, const std::string& text, const std::string& code,
                            const std::string& closeEventName) {
    showPopup("error", title, text, code, closeEventName, PopupLook::kErrorTop, PopupLook::kErrorBottom);
}

void PopupWindow::showInfo(const std::string& title, const std::string& text, const std::string& code,
                           const std::string& closeEventName) {
    showPopup("info", title, text, code, closeEventName, PopupLook::kInfoTop, PopupLook::kInfoBottom);
}

void PopupWindow::showPopup(const char* kind, const std::string& title, const std::string& text,
                            const std::string& code, const std::string& closeEventName, std::uint32_t top,
                            std::uint32_t bottom) {
    // Stored ahead of the check for an empty message and of the build. An empty message thus still
    // changes the name, and a popup that the build closes sends its event under this new one.
    closeEvent = closeEventName;
    if (text.empty()) {
        return;
    }
    // Hands the kind to generateWindow, which has no parameter for it; called directly, that finds
    // nullptr and reports "window".
    pendingKind = kind;
    generateWindow(title, text, code, top, bottom);
    setVisible(true);
}

void PopupWindow::generateWindow(const std::string& title, const std::string& text, const std::string& code,
                                 std::uint32_t headerTopColor, std::uint32_t headerBottomColor) {
    const char* kind = pendingKind != nullptr ? pendingKind : "window";
    // Used up before popupClose runs outside handlers, so a popup built directly from one of them
    // does not inherit this kind.
    pendingKind = nullptr;
    popupClose();
    setVisible(false);

    const PopupLook look = PopupLook::forStage();
    // Measured before the frame is built, because the frame's height depends on the wrapped text.
    auto messageField = wrappedMessage(text, look.messageFormat(), look.messageWidth());
    const double messageHeight = messageField->textHeight();

    const std::string shownCode = code.empty() ? std::string("-1") : code;
    const TitleParts parts = splitTitle(title, shownCode);
    WindowOptions options = look.frame(messageHeight);
    options.headerTopColor = headerTopColor;
    options.headerBottomColor = headerBottomColor;
    options.titleText = qs(parts.words);
    options.titleReference = qs(parts.reference);
    options.okLabel = qs(language.getProperty("error_ok"));
    Clip& box = setupWindow(options);
    keepTitle(qs(Utils::replace(title, "#id#", shownCode)));

    message = box.addChild(QStringLiteral("message"), messageField.release());
    message->setPos(look.padding, look.messageTop());
    okButton->setPos((look.width - okButton->width()) / 2, message->y() + messageHeight + look.padding);
    // Pressing, not releasing, closes: the finger that closes a popup never reaches what lies below.
    closeButton->onPointerDown = [this](Clip&) { popupClose(); };
    okButton->onPointerDown = [this](Clip&) { popupClose(); };

    box.setScale(1);
    box.setPos((GlobalConfig::STAGE_WIDTH - frameWidth()) / 2, (GlobalConfig::STAGE_HEIGHT - frameHeight()) / 2);
    present(kind);
}

// Leaves closeEvent alone, so closing the box sends the name stored by the last showError or
// showInfo, or the default.
void PopupWindow::generateSimpleWindow(const std::string& text, std::optional<TextFormat> format) {
    popupClose();
    setVisible(false);

    const PopupLook look = PopupLook::forStage();
    // A look 400 wide gives a box of 240; with a padding of 20 the message then wraps at 200.
    const double width = std::round(look.width * kBoxShare);
    TextFormat boxFormat =
        format.value_or(TextFormat{.size = look.messageSize, .bold = true, .color = PopupLook::kGold});
    boxFormat.align = TextAlign::Center;
    auto messageField = wrappedMessage(text, boxFormat, width - 2 * look.padding);
    const double textHeight = messageField->textHeight();

    WindowOptions options;
    options.width = width;
    options.height = textHeight + 2 * look.padding;
    options.cornerRadius = 20;
    options.backgroundColor = PopupLook::kPlate;
    options.withBorder = true;
    options.borderColor = PopupLook::kGold;
    options.withDropShadow = false;
    Clip& box = setupWindow(options);
    message = box.addChild(QStringLiteral("message"), messageField.release());
    message->setPos(look.padding, look.padding);
    box.setScale(1);
    box.setPos((GlobalConfig::STAGE_WIDTH - width) / 2, (GlobalConfig::STAGE_HEIGHT - options.height) / 2);
    present("message");
}

// Expects a built window and a set message. shownWindow is set before the report and onShown, so
// that code run from them sees showing() as true and can close the popup.
void PopupWindow::present(const char* kind) {
    PopupLook::paintBackdrop(*backdrop);
    backdrop->setVisible(true);
    window->setVisible(true);
    shownWindow = window;
    setVisible(true);
    if (screenReport != nullptr) {
        screenReport->popup(kind, title().toStdString(), message->text().toStdString());
    }
    if (onShown) {
        onShown();
    }
}

void PopupWindow::popupClose() {
    // A repeated call, or one made by a listener during the close, finds shownWindow already
    // cleared and returns here, so the close event goes out once.
    if (shownWindow == nullptr) {
        return;
    }
    // The parts stay until the next build empties the container: a close handler may be running
    // on one of them.
    shownWindow->setVisible(false);
    backdrop->setVisible(false);
    shownWindow = nullptr;
    setVisible(false);
    if (screenReport != nullptr) {
        screenReport->popupClosed();
    }
    dispatchEvent(closeEvent);
    if (onClosed) {
        onClosed();
    }
}

QString PopupWindow::messageText() const {
    // `message` still points to the last field after a close, so shownWindow decides first.
    return shownWindow != nullptr && message != nullptr ? message->text() : QString();
}

}  // namespace roulette

/*
 * Builds a popup's parts inside the window container, shows them over a darkened stage and sends a
 * named event when they go. showError and showInfo pass through showPopup, which stores the event
 * name and the kind before generateWindow builds the framed box; generateSimpleWindow builds the
 * plain one. Both builders first close what is shown and end in present, which sets shownWindow.
 * popupClose clears that pointer, and whether it is set decides if a close does anything.
 */
#include "ui/PopupWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "ui/Language.h"
#include "ui/ScreenReport.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QPainterPath>

#include <memory>

namespace roulette {

namespace {

constexpr std::uint32_t kErrorTop = 0xFF0000;
constexpr std::uint32_t kErrorBottom = 0x810000;
constexpr double kBoxWidth = 160;
constexpr double kBoxTextWidth = 150;

// The font family stays at TextFormat's default; size, weight and colour are what is set here.
TextFormat arialBold(double size, std::uint32_t color) {
    TextFormat format;
    format.size = size;
    format.bold = true;
    format.color = color;
    return format;
}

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
    showPopup("error", title, text, code, closeEventName, kErrorTop, kErrorBottom);
}

void PopupWindow::showInfo(const std::string& title, const std::string& text, const std::string& code,
                           const std::string& closeEventName) {
    showPopup("info", title, text, code, closeEventName, kInfoHeaderTop, kInfoHeaderBottom);
}

void PopupWindow::showPopup(const char* kind, const std::string& title, const std::string& text,
                            const std::string& code, const std::string& closeEventName, std::uint32_t top,
                            std::uint32_t bottom) {
    // Stored before the old popup is closed, so a popup still on screen sends its close event
    // under this new name, even when an empty text shows nothing in its place.
    closeEvent = closeEventName;
    if (text.empty()) {
        return;
    }
    pendingKind = kind;
    generateWindow(title, text, code, top, bottom);
    setVisible(true);
}

void PopupWindow::generateWindow(const std::string& title, const std::string& text, const std::string& code,
                                 std::uint32_t headerTopColor, std::uint32_t headerBottomColor) {
    // The kind is taken and cleared before popupClose runs, because handlers of the close event
    // may show a popup of their own. A direct call, which sets no kind, is reported as "window".
    const char* kind = pendingKind != nullptr ? pendingKind : "window";
    pendingKind = nullptr;
    popupClose();
    setVisible(false);

    // Laid out before the window because the window's height follows from it: a message 40 high
    // gives a window 100 high.
    auto messageField = wrappedMessage(text, arialBold(11, 0x000000), kMessageWidth);
    const double messageHeight = messageField->textHeight();

    WindowOptions options;
    options.width = kWindowWidth;
    options.height = messageHeight + 60;
    options.cornerRadius = 0;
    options.backgroundColor = 0xCCCCCC;
    options.withHeader = true;
    options.headerTopColor = headerTopColor;
    options.headerBottomColor = headerBottomColor;
    options.titleText = qs(Utils::replace(title, "#id#", code.empty() ? std::string("-1") : code));
    options.titleFormat = arialBold(11, 0xFFFFFF);
    options.withCloseButton = true;
    options.backgroundOpacity = 0.9;
    options.withBorder = true;
    options.borderColor = 0x000000;
    options.withDropShadow = true;
    options.shadowColor = 0x000000;
    options.withOkButton = true;
    options.okLabel = qs(language.getProperty("error_ok"));
    Clip& box = setupWindow(options);

    // The field leaves its unique_ptr here and belongs to the box; message is a plain pointer to
    // it.
    message = box.addChild(QStringLiteral("message"), messageField.release());
    message->setPos(titleText->x(), kHeaderHeight + 8);
    // Right-aligned, 10 short of the message's right edge: a button 60 wide starts 320 - 10 - 60 =
    // 250 to the right of the message's left edge.
    okButton->setPos(message->x() + kMessageWidth - 10 - okButton->width(), message->y() + messageHeight + 5);
    // Pressing, not releasing, closes: the finger that closes a popup never reaches what lies below.
    closeButton->onPointerDown = [this](Clip&) { popupClose(); };
    okButton->onPointerDown = [this](Clip&) { popupClose(); };

    if (GlobalConfig::MOBILE) {
        box.setScale(kMobileScale);
    }
    // Centred by the scaled size: on a stage 768 wide, a frame 330 wide at scale 1.5 covers 495
    // and starts at 136.5.
    box.setPos((GlobalConfig::STAGE_WIDTH - frameWidth() * box.scale()) / 2,
               (GlobalConfig::STAGE_HEIGHT - frameHeight() * box.scale()) / 2);
    present(kind);
}

void PopupWindow::generateSimpleWindow(const std::string& text, std::optional<TextFormat> format) {
    popupClose();
    setVisible(false);

    // A caller's format is used except for its alignment, which is overridden with centred.
    TextFormat boxFormat = format.value_or(arialBold(10, 0xFFFF00));
    boxFormat.align = TextAlign::Center;
    auto messageField = wrappedMessage(text, boxFormat, kBoxTextWidth);
    const double textHeight = messageField->textHeight();

    WindowOptions options;
    options.width = kBoxWidth;
    // The extra 25 is split evenly when the message is placed, leaving 12.5 above and below the
    // text.
    options.height = textHeight + 25;
    options.cornerRadius = 10;
    options.backgroundColor = 0x000000;
    options.backgroundOpacity = 0.8;
    options.withBorder = true;
    options.borderColor = 0xCCCCCC;
    options.withDropShadow = false;
    Clip& box = setupWindow(options);
    message = box.addChild(QStringLiteral("message"), messageField.release());
    message->setPos((kBoxWidth - kBoxTextWidth) / 2, (options.height - textHeight) / 2);
    // This box stays unscaled on mobile too, so its plain width and height are enough to centre
    // it.
    box.setScale(1);
    box.setPos((GlobalConfig::STAGE_WIDTH - kBoxWidth) / 2, (GlobalConfig::STAGE_HEIGHT - options.height) / 2);
    present("message");
}

// Last step of both builders. The backdrop is redrawn for the current stage size, and shownWindow
// is set before the report goes out, so an observer that asks showing() gets true.
void PopupWindow::present(const char* kind) {
    QPainterPath stage;
    stage.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    backdrop->clear();
    backdrop->addPath(stage, QBrush(QColor(0, 0, 0, 90)));
    backdrop->setVisible(true);
    window->setVisible(true);
    shownWindow = window;
    setVisible(true);
    if (screenReport != nullptr) {
        screenReport->popup(kind, title().toStdString(), message->text().toStdString());
    }
}

void PopupWindow::popupClose() {
    if (shownWindow == nullptr) {
        return;
    }
    // The parts stay until the next build empties the container: a close handler may be running
    // on one of them.
    shownWindow->setVisible(false);
    backdrop->setVisible(false);
    // Cleared before the report and the event go out: a handler that calls popupClose again
    // returns at once, and one that shows a new popup finds the old one already closed.
    shownWindow = nullptr;
    setVisible(false);
    if (screenReport != nullptr) {
        screenReport->popupClosed();
    }
    dispatchEvent(closeEvent);
}

QString PopupWindow::messageText() const {
    // The message pointer is not reset by a close, so the test of shownWindow is what makes a
    // closed popup read as empty.
    return shownWindow != nullptr && message != nullptr ? message->text() : QString();
}

}  // namespace roulette

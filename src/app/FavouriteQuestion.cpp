/*
 * Puts a yes-or-no question over the stage and runs the caller's action only on a yes. ask()
 * stores the action, builds the window around the measured text and shows it; the two buttons and
 * the close button lead to answer(), which hides everything before it acts. One action is held at
 * a time, so a second ask() drops the first one unrun.
 */
#include "app/FavouriteQuestion.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/FavouriteTexts.h"
#include "ui/PopupLook.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>

namespace roulette {
namespace {

constexpr double kButtonGap = 16;

}  // namespace

FavouriteQuestion::FavouriteQuestion(QGraphicsItem* parent) : BaseWindow(parent) {
    backdrop = addChild(QStringLiteral("bg"), new ShapeClip);
    backdrop->stackBefore(window);
    setVisible(false);
}

void FavouriteQuestion::ask(const std::string& title, const std::string& text, std::function<void()> onYes) {
    yesAction = std::move(onYes);
    const PopupLook look = PopupLook::forStage();
    auto* field = new TextField;
    field->setFormat(look.messageFormat());
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(look.messageWidth());
    field->setText(QString::fromStdString(text));

    // The text is laid out first because its wrapped height decides the frame's size.
    WindowOptions options = look.frame(field->textHeight());
    options.headerTopColor = PopupLook::kInfoTop;
    options.headerBottomColor = PopupLook::kInfoBottom;
    options.titleText = QString::fromStdString(title);
    options.okLabel = QString::fromStdString(FavouriteTexts::get("favouritesyes"));
    // Two buttons side by side: each as wide as fits half the window.
    options.okMinWidth = std::min(look.okMinWidth, (look.messageWidth() - kButtonGap) / 2);
    Clip& box = setupWindow(options);
    message = box.addChild(QStringLiteral("message"), field);
    message->setPos(look.padding, look.messageTop());
    no = buildButton(QStringLiteral("noBtn"), QString::fromStdString(FavouriteTexts::get("favouritesno")));
    const double buttonsY = message->y() + field->textHeight() + look.padding;
    const double buttonsWidth = okButton->width() + kButtonGap + no->width();
    okButton->setPos((look.width - buttonsWidth) / 2, buttonsY);
    no->setPos(okButton->x() + okButton->width() + kButtonGap, buttonsY);
    okButton->onTap = [this](Clip&) { answer(true); };
    no->onTap = [this](Clip&) { answer(false); };
    closeButton->onTap = [this](Clip&) { answer(false); };

    // Centred in stage coordinates, so this item's origin has to lie on the stage's corner.
    box.setPos((GlobalConfig::STAGE_WIDTH - frameWidth()) / 2, (GlobalConfig::STAGE_HEIGHT - frameHeight()) / 2);
    PopupLook::paintBackdrop(*backdrop);
    window->setVisible(true);
    setVisible(true);
}

void FavouriteQuestion::answer(bool yes) {
    if (!asking())
        return;
    setVisible(false);
    window->setVisible(false);
    // The action is moved out and cleared before it runs, so it may call ask() again without its
    // new action being wiped.
    auto action = std::move(yesAction);
    yesAction = nullptr;
    if (yes && action)
        action();
}

// answer() only hides the window, so the asking() test keeps an old text from being reported.
QString FavouriteQuestion::messageText() const {
    return asking() && message != nullptr ? message->text() : QString();
}

}  // namespace roulette

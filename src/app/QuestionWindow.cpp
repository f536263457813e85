/*
 * Puts a question on the stage by setting the window up anew at each call of ask, and gives the
 * reply through a stored callback. The message is measured first, because the frame's height
 * depends on it, and the buttons are then placed below the text. Their taps lead to answer, and
 * the item's own visibility tells whether a question is open.
 */
#include "app/QuestionWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "ui/PopupLook.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>
#include <utility>

namespace roulette {
namespace {

constexpr double kButtonGap = 16;

}  // namespace

QuestionWindow::QuestionWindow(QGraphicsItem* parent) : BaseWindow(parent) {
    backdrop = addChild(QStringLiteral("bg"), new ShapeClip);
    // The backdrop is added after the window exists, so without this it would be painted over it.
    backdrop->stackBefore(window);
    setVisible(false);
}

void QuestionWindow::ask(const std::string& title, const std::string& text, const std::string& yesLabel,
                         const std::string& noLabel, std::function<void()> onYes) {
    yesAction = std::move(onYes);
    const PopupLook look = PopupLook::forStage();
    auto* field = new TextField;
    field->setFormat(look.messageFormat());
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(look.messageWidth());
    field->setText(QString::fromStdString(text));

    WindowOptions options = look.frame(field->textHeight());
    options.headerTopColor = PopupLook::kInfoTop;
    options.headerBottomColor = PopupLook::kInfoBottom;
    options.titleText = QString::fromStdString(title);
    options.okLabel = QString::fromStdString(yesLabel);
    // Two buttons side by side: each as wide as fits half the window.
    options.okMinWidth = std::min(look.okMinWidth, (look.messageWidth() - kButtonGap) / 2);
    Clip& box = setupWindow(options);
    message = box.addChild(QStringLiteral("message"), field);
    message->setPos(look.padding, look.messageTop());
    no = buildButton(QStringLiteral("noBtn"), QString::fromStdString(noLabel));
    const double buttonsY = message->y() + field->textHeight() + look.padding;
    const double buttonsWidth = okButton->width() + kButtonGap + no->width();
    // Centres the pair: a window 600 wide with two buttons of 200 starts them at x 92.
    okButton->setPos((look.width - buttonsWidth) / 2, buttonsY);
    no->setPos(okButton->x() + okButton->width() + kButtonGap, buttonsY);
    okButton->onTap = [this](Clip&) { answer(true); };
    no->onTap = [this](Clip&) { answer(false); };
    closeButton->onTap = [this](Clip&) { answer(false); };

    box.setPos((GlobalConfig::STAGE_WIDTH - frameWidth()) / 2, (GlobalConfig::STAGE_HEIGHT - frameHeight()) / 2);
    PopupLook::paintBackdrop(*backdrop);
    window->setVisible(true);
    setVisible(true);
}

void QuestionWindow::answer(bool accepted) {
    // A second tap after the window is hidden ends here, so the action cannot run twice.
    if (!asking())
        return;
    setVisible(false);
    window->setVisible(false);
    // The member is emptied before the action runs, so an action that calls ask again keeps its
    // new callback.
    auto action = std::move(yesAction);
    yesAction = nullptr;
    if (accepted && action)
        action();
}

QString QuestionWindow::messageText() const {
    return asking() && message != nullptr ? message->text() : QString();
}

QRectF QuestionWindow::plateArea() const {
    return window->mapRectToScene(QRectF(0, 0, frameWidth(), frameHeight()));
}

}  // namespace roulette

#include "app/QuestionWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "ui/PopupWindow.h"
#include "utilities/GlobalConfig.h"

#include <QPainterPath>

namespace roulette {
namespace {

constexpr double kButtonGap = 10;

}  // namespace

QuestionWindow::QuestionWindow(QGraphicsItem* parent) : BaseWindow(parent) {
    backdrop = addChild(QStringLiteral("bg"), new ShapeClip);
    backdrop->stackBefore(window);
    setVisible(false);
}

void QuestionWindow::ask(const std::string& title, const std::string& text, const std::string& yesLabel,
                         const std::string& noLabel, std::function<void()> onYes) {
    yesAction = std::move(onYes);
    auto* field = new TextField;
    field->setFormat(TextFormat{.size = 11, .bold = true, .color = 0x000000});
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(PopupWindow::kMessageWidth);
    field->setText(QString::fromStdString(text));

    WindowOptions options;
    options.width = PopupWindow::kWindowWidth;
    options.height = field->textHeight() + 60;
    options.backgroundColor = 0xCCCCCC;
    options.withHeader = true;
    options.headerTopColor = PopupWindow::kInfoHeaderTop;
    options.headerBottomColor = PopupWindow::kInfoHeaderBottom;
    options.titleText = QString::fromStdString(title);
    options.titleFormat = TextFormat{.size = 11, .bold = true, .color = 0xFFFFFF};
    options.withCloseButton = true;
    options.backgroundOpacity = 0.9;
    options.withBorder = true;
    options.withDropShadow = true;
    options.withOkButton = true;
    options.okLabel = QString::fromStdString(yesLabel);
    Clip& box = setupWindow(options);
    message = box.addChild(QStringLiteral("message"), field);
    message->setPos(titleText->x(), kHeaderHeight + 8);
    no = buildButton(QStringLiteral("noBtn"), QString::fromStdString(noLabel));
    const double buttonsY = message->y() + field->textHeight() + 5;
    const double right = message->x() + PopupWindow::kMessageWidth - 10;
    no->setPos(right - no->width(), buttonsY);
    okButton->setPos(no->x() - kButtonGap - okButton->width(), buttonsY);
    okButton->onTap = [this](Clip&) { answer(true); };
    no->onTap = [this](Clip&) { answer(false); };
    closeButton->onTap = [this](Clip&) { answer(false); };

    box.setScale(GlobalConfig::MOBILE ? PopupWindow::kMobileScale : 1);
    box.setPos((GlobalConfig::STAGE_WIDTH - frameWidth() * box.scale()) / 2,
               (GlobalConfig::STAGE_HEIGHT - frameHeight() * box.scale()) / 2);
    QPainterPath stage;
    stage.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    backdrop->clear();
    backdrop->addPath(stage, QBrush(QColor(0, 0, 0, 90)));
    window->setVisible(true);
    setVisible(true);
}

void QuestionWindow::answer(bool yes) {
    if (!asking())
        return;
    setVisible(false);
    window->setVisible(false);
    auto action = std::move(yesAction);
    yesAction = nullptr;
    if (yes && action)
        action();
}

QString QuestionWindow::messageText() const {
    return asking() && message != nullptr ? message->text() : QString();
}

}  // namespace roulette

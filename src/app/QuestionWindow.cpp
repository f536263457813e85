#include "app/QuestionWindow.h"

#include "app/PlateButton.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "tables/PanelArt.h"
#include "utilities/GlobalConfig.h"

#include <QColor>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace roulette {
namespace {

constexpr double kMostWidth = 520;
constexpr double kStageMargin = 20;
constexpr double kPadding = 24;
constexpr double kTitleHeight = 30;
constexpr double kGap = 18;
constexpr double kMessageSize = 18;
constexpr double kLabelSize = 20;

}  // namespace

QuestionWindow::QuestionWindow(QGraphicsItem* parent) : Clip(parent) {
    backdrop = addChild(QStringLiteral("bg"), new ShapeClip);  // takes the touches meant for what lies below
    setVisible(false);
}

void QuestionWindow::ask(const std::string& title, const std::string& text, const std::string& yesLabel,
                         const std::string& noLabel, std::function<void()> onYes) {
    yesAction = std::move(onYes);
    QPainterPath stage;
    stage.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    backdrop->clear();
    backdrop->addPath(stage, QBrush(QColor(0, 0, 0, 150)));
    if (box != nullptr) {
        removeChild(box);
    }
    box = addChild(QStringLiteral("window"), new Clip);

    const double width = std::min(kMostWidth, GlobalConfig::STAGE_WIDTH - 2 * kStageMargin);
    auto* heading = PanelArt::windowTitle();
    heading->setText(QString::fromStdString(title));
    heading->setPos(kPadding, kPadding);
    auto* field = new TextField;
    field->setFormat(TextFormat{.size = kMessageSize, .bold = false, .color = 0xFFFFFF});
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(width - 2 * kPadding);
    field->setText(QString::fromStdString(text));
    field->setPos(kPadding, kPadding + kTitleHeight + kGap);
    const double buttonsY = field->y() + field->textHeight() + kGap;
    const double height = buttonsY + kButtonHeight + kPadding;

    box->addChild(QStringLiteral("plate"), PanelArt::plate(QRectF(0, 0, width, height), QColor(0x10, 0x18, 0x24), 14));
    box->addChild(QStringLiteral("title"), heading);
    message = box->addChild(QStringLiteral("message"), field);
    Clip* close = box->addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    close->setPos(width - PanelArt::kCloseSize - 12, 12);
    no = box->addChild(QStringLiteral("noBtn"),
                       plateButton(QString::fromStdString(noLabel), kButtonWidth, kButtonHeight, kLabelSize));
    yes = box->addChild(QStringLiteral("yesBtn"),
                        plateButton(QString::fromStdString(yesLabel), kButtonWidth, kButtonHeight, kLabelSize));
    const double buttonsLeft = (width - 2 * kButtonWidth - kGap) / 2;
    yes->setPos(buttonsLeft, buttonsY);
    no->setPos(buttonsLeft + kButtonWidth + kGap, buttonsY);
    yes->onTap = [this](Clip&) { answer(true); };
    no->onTap = [this](Clip&) { answer(false); };
    close->onTap = [this](Clip&) { answer(false); };
    box->setPos((GlobalConfig::STAGE_WIDTH - width) / 2, (GlobalConfig::STAGE_HEIGHT - height) / 2);
    setVisible(true);
}

void QuestionWindow::answer(bool accepted) {
    if (!asking())
        return;
    setVisible(false);
    auto action = std::move(yesAction);
    yesAction = nullptr;
    if (accepted && action)
        action();
}

QString QuestionWindow::messageText() const {
    return asking() && message != nullptr ? message->text() : QString();
}

QRectF QuestionWindow::plateArea() const {
    return box != nullptr ? box->mapRectToScene(box->childrenBoundingRect()) : QRectF();
}

}  // namespace roulette

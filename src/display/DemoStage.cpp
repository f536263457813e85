/*
 * Builds a fixed still picture as one tree of display objects under a single root clip: a gradient
 * background, a ring and two centred lines of text. Each child is added to the root and placed in
 * stage units. The finished tree enters the scene in one step at the end.
 */
#include "display/DemoStage.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QGraphicsScene>
#include <QLinearGradient>

namespace roulette {

namespace {

constexpr double kWidth = 768;
constexpr double kHeight = 1024;

}  // namespace

void buildDemoStage(QGraphicsScene& scene) {
    auto* root = new Clip();
    root->setName(QStringLiteral("demo"));

    QPainterPath stage;
    stage.addRect(0, 0, kWidth, kHeight);
    QLinearGradient felt(0, 0, 0, kHeight);
    felt.setColorAt(0, QColor(0x0b, 0x5e, 0x2f));
    felt.setColorAt(1, QColor(0x04, 0x2a, 0x14));
    root->addChild(QStringLiteral("bg"), new ShapeClip(stage, QBrush(felt)));

    // Under the default odd-even fill of QPainterPath the inner ellipse cuts a hole, which leaves
    // a ring 70 wide between the radii 150 and 220.
    QPainterPath wheel;
    wheel.addEllipse(QPointF(kWidth / 2, kHeight / 2), 220, 220);
    wheel.addEllipse(QPointF(kWidth / 2, kHeight / 2), 150, 150);
    root->addChild(QStringLiteral("wheel"),
                   new ShapeClip(wheel, QBrush(QColor(0x6b, 0x3a, 0x1a)), QPen(QColor(0xd4, 0xaf, 0x37), 4)));

    TextFormat titleFormat;
    titleFormat.size = 56;
    titleFormat.bold = true;
    titleFormat.color = 0xFFFFFF;
    titleFormat.align = TextAlign::Center;
    auto* title = root->addChild(QStringLiteral("title"), new TextField(QStringLiteral("ROULETTE"), titleFormat));
    // The field spans the full stage width from x = 0, so centring within the field centres on the
    // stage.
    title->setFieldWidth(kWidth);
    title->setPos(0, 120);

    TextFormat subtitleFormat;
    subtitleFormat.size = 24;
    subtitleFormat.color = 0xD4AF37;
    subtitleFormat.align = TextAlign::Center;
    auto* subtitle = root->addChild(QStringLiteral("subtitle"),
                                    new TextField(QStringLiteral("Live European table"), subtitleFormat));
    subtitle->setFieldWidth(kWidth);
    subtitle->setPos(0, 200);

    // From here the scene owns the root.
    scene.addItem(root);
}

}  // namespace roulette

/*
 * Draws a configurable window frame into a single container that stays hidden until it is shown
 * from outside this code. setupWindow() first empties the container and resets the optional parts,
 * then adds the background, the close button, the header and the OK button as the options ask. The
 * member pointers refer to parts of the latest build only, so a pointer copied before another
 * setupWindow() call no longer belongs to the frame. Buttons added with buildButton() are also
 * removed by the next build and have to be made again.
 */
#include "ui/BaseWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>

namespace roulette {

namespace {

// The mask drops anything above the 24 colour bits; opacity comes from `alpha` alone.
QColor rgb(std::uint32_t color, double alpha = 1) {
    QColor c = QColor::fromRgb(static_cast<QRgb>(color & 0xFFFFFFu));
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QPainterPath roundedRect(double width, double height, double radius) {
    QPainterPath path;
    // The radius of the design is a corner's full ellipse size; Qt takes half of it.
    path.addRoundedRect(QRectF(0, 0, width, height), radius / 2, radius / 2);
    return path;
}

constexpr double kShadowBlur = 5;
constexpr double kShadowDistance = 1;
constexpr double kBorderOpacity = 0.8;
constexpr double kOkHeight = 20;
constexpr double kOkPadding = 10;
constexpr double kOkRadius = 4;
constexpr double kOkOutlineOpacity = 0.6;

}  // namespace

BaseWindow::BaseWindow(QGraphicsItem* parent) : Clip(parent) {
    window = addChild(QStringLiteral("window"), new Clip);
    window->setVisible(false);
}

Clip& BaseWindow::setupWindow(const WindowOptions& options) {
    // The list is copied before the loop because removing a child changes the container's own
    // list.
    const auto children = window->childItems();
    for (QGraphicsItem* item : children) {
        window->removeChild(item);
    }
    // Without this reset, a build that skips one of these parts would leave its pointer on a
    // removed item. The background and the close button need none, as each build assigns them
    // anew.
    header = nullptr;
    titleText = nullptr;
    okButton = nullptr;
    builtWidth = options.width;
    builtHeight = options.height;

    background = window->addChild(QStringLiteral("bg"), new ShapeClip);
    if (options.withDropShadow) {
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setColor(rgb(options.shadowColor));
        shadow->setBlurRadius(kShadowBlur);
        // A distance of 1 at 45 degrees is about 0.71 on each axis.
        const double offset = kShadowDistance * std::sqrt(0.5);  // 45 degrees
        shadow->setOffset(offset, offset);
        // The item takes ownership of the effect, so it goes when the background is destroyed.
        background->setGraphicsEffect(shadow);
    }
    const QPen border = options.withBorder ? QPen(rgb(options.borderColor, kBorderOpacity), 1) : QPen(Qt::NoPen);
    background->addPath(roundedRect(options.width, options.height, options.cornerRadius),
                        QBrush(rgb(options.backgroundColor)), border);

    // The close button is created even when the options leave it out; it is then merely hidden, so
    // its pointer can be used after any build.
    buildCloseButton();
    closeButton->setY(2);

    if (options.withHeader) {
        QLinearGradient gradient(0, 0, 0, kHeaderHeight);
        gradient.setColorAt(0, rgb(options.headerTopColor));
        gradient.setColorAt(1, rgb(options.headerBottomColor));
        header = window->addChild(QStringLiteral("header"), new ShapeClip);
        header->addPath(roundedRect(options.width, kHeaderHeight, options.cornerRadius), QBrush(gradient));
        titleText = window->addChild(QStringLiteral("title"),
                                     new TextField(options.titleText, options.titleFormat.value_or(TextFormat{})));
        titleText->setPos(6, 1);
        closeButton->setY(3);
        // The close button stays above the header it sits on.
        closeButton->setZValue(1);
    }

    closeButton->setVisible(options.withCloseButton);
    if (options.withCloseButton) {
        closeButton->setButtonMode(true);
        // Puts the button flush with the right edge: a frame 200 wide places it at x = 185.
        closeButton->setX(options.width - kCloseButtonSize);
    }

    if (options.withOkButton) {
        // The OK button stays at the container's origin until it is moved.
        buildOkButton(options.okLabel);
    }

    // Opacity is set on the background alone; the header, title and buttons are its siblings, not
    // its children, and so keep their own.
    background->setOpacity(options.backgroundOpacity);
    return *window;
}

void BaseWindow::buildCloseButton() {
    closeButton = window->addChild(QStringLiteral("Close"), new Clip);
    auto* art = closeButton->addChild(QStringLiteral("art"), new ShapeClip);
    QPainterPath box;
    box.addRoundedRect(QRectF(0, 0, kCloseButtonSize, kCloseButtonSize), 2, 2);
    art->addPath(box, QBrush(QColor(0xEE, 0xEE, 0xEE)), QPen(QColor(0x33, 0x33, 0x33), 1));
    QPainterPath cross;
    cross.moveTo(4, 4);
    cross.lineTo(kCloseButtonSize - 4, kCloseButtonSize - 4);
    cross.moveTo(kCloseButtonSize - 4, 4);
    cross.lineTo(4, kCloseButtonSize - 4);
    art->addPath(cross, Qt::NoBrush, QPen(QColor(0x33, 0x33, 0x33), 2));
    closeButton->setMouseChildren(false);
}

void BaseWindow::buildOkButton(const QString& label) {
    okButton = buildButton(QStringLiteral("okBtn"), label);
}

// The label is created first because its width sets the button's: a text 30 wide gives 40, which
// leaves 5 on each side. It is added after the plate so that it is drawn on top.
Clip* BaseWindow::buildButton(const QString& name, const QString& label) {
    auto* made = window->addChild(name, new Clip);
    made->setButtonMode(true);
    made->setMouseChildren(false);
    TextFormat format;
    format.size = 10;
    format.bold = true;
    auto* text = new TextField(label, format);
    text->setPos(5, 1);
    const double width = text->textWidth() + kOkPadding;
    QLinearGradient gradient(0, 0, 0, kOkHeight);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0x66, 0x66, 0x66));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width, kOkHeight), kOkRadius / 2, kOkRadius / 2);
    // The outline's alpha is 255 * 0.6 = 153.
    made->addChild(QStringLiteral("bg"), new ShapeClip(shape, QBrush(gradient),
                                                       QPen(QColor(0, 0, 0, std::lround(255 * kOkOutlineOpacity)), 1)));
    made->addChild(QStringLiteral("label"), text);
    return made;
}

QString BaseWindow::title() const {
    return titleText != nullptr ? titleText->text() : QString();
}

// Without a header the text is dropped, not kept for a later build, and title() stays empty.
void BaseWindow::setTitle(const QString& text) {
    if (titleText != nullptr) {
        titleText->setText(text);
    }
}

}  // namespace roulette

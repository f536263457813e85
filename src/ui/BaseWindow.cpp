/*
 * Builds a window's frame out of clips inside one container that is emptied and filled again at
 * each setupWindow(). The options' button sizes are copied into fields first, because
 * buildButton() reads them from there, also when a subclass calls it later for further buttons.
 * The close button is made before the header, which moves it to its own middle and raises it. The
 * container starts hidden and setupWindow() does not show it; the OK button is likewise left for
 * the subclass to place.
 */
#include "ui/BaseWindow.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "ui/PopupLook.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

// The mask drops anything above the 24 colour bits; the opacity comes from `alpha` alone.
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

constexpr double kShadowBlur = 12;
constexpr double kShadowDistance = 3;
constexpr double kBorderWidth = 2;
constexpr double kButtonRadius = 12;
// The button's label is this share of the button's height.
constexpr double kButtonLabelShare = 0.4;

}  // namespace

BaseWindow::BaseWindow(QGraphicsItem* parent) : Clip(parent) {
    window = addChild(QStringLiteral("window"), new Clip);
    window->setVisible(false);
}

Clip& BaseWindow::setupWindow(const WindowOptions& options) {
    // A copy of the list, since removing children changes the container's own.
    const auto children = window->childItems();
    for (QGraphicsItem* item : children) {
        window->removeChild(item);
    }
    // These parts are made only on request, so they are cleared here lest they point at parts of
    // the previous window. `background` and `closeButton` need no reset: every build makes both.
    header = nullptr;
    titleText = nullptr;
    referenceText = nullptr;
    okButton = nullptr;
    builtWidth = options.width;
    builtHeight = options.height;
    buttonHeight = options.okHeight;
    buttonMinWidth = options.okMinWidth;
    buttonPadding = options.padding;
    fullTitle = options.titleText;

    background = window->addChild(QStringLiteral("bg"), new ShapeClip);
    if (options.withDropShadow) {
        auto* shadow = new QGraphicsDropShadowEffect;
        shadow->setColor(rgb(options.shadowColor));
        shadow->setBlurRadius(kShadowBlur);
        shadow->setOffset(kShadowDistance, kShadowDistance);
        background->setGraphicsEffect(shadow);
    }
    const QPen border = options.withBorder ? QPen(rgb(options.borderColor), kBorderWidth) : QPen(Qt::NoPen);
    background->addPath(roundedRect(options.width, options.height, options.cornerRadius),
                        QBrush(rgb(options.backgroundColor)), border);

    // Made even when the options want none, because buildHeader() moves it without a check; it is
    // then hidden below.
    buildCloseButton(options.closeSize);
    closeButton->setPos(options.width - options.closeSize - options.padding / 2, options.padding / 2);
    if (options.withHeader) {
        buildHeader(options);
    }

    closeButton->setVisible(options.withCloseButton);
    if (options.withCloseButton) {
        closeButton->setButtonMode(true);
    }

    if (options.withOkButton) {
        okButton = buildButton(QStringLiteral("okBtn"), options.okLabel);
    }

    // Set on the background alone, so the header, texts and buttons, which are its siblings, stay
    // fully opaque.
    background->setOpacity(options.backgroundOpacity);
    return *window;
}

void BaseWindow::buildHeader(const WindowOptions& options) {
    const double height = options.headerHeight;
    const double radius = options.cornerRadius / 2;
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, rgb(options.headerTopColor));
    gradient.setColorAt(1, rgb(options.headerBottomColor));
    // Rounded at the top like the window, square where it meets the message.
    QPainterPath shape;
    // Inset by 1 because half of the 2 wide border, which is centred on the window's edge, lies
    // inside and would otherwise be covered.
    shape.addRoundedRect(QRectF(1, 1, options.width - 2, height - 1), radius, radius);
    shape.addRect(QRectF(1, height / 2, options.width - 2, height / 2));
    // The two shapes overlap in the lower half. Qt's default odd-even rule would leave that
    // overlap as a hole; the winding rule fills it, and simplified() then merges both into one
    // outline.
    shape.setFillRule(Qt::WindingFill);
    header = window->addChild(QStringLiteral("header"), new ShapeClip);
    header->addPath(shape.simplified(), QBrush(gradient));
    QPainterPath rule;
    // Straddles the header's lower edge, one unit above it and one below.
    rule.addRect(QRectF(0, height - 1, options.width, kBorderWidth));
    header->addPath(rule, QBrush(rgb(options.borderColor)));

    titleText = window->addChild(QStringLiteral("title"),
                                 new TextField(options.titleText, options.titleFormat.value_or(TextFormat{})));
    titleText->setPos(options.padding, (height - titleText->textHeight()) / 2);
    if (!options.titleReference.isEmpty()) {
        referenceText =
            window->addChild(QStringLiteral("reference"),
                             new TextField(options.titleReference, options.referenceFormat.value_or(TextFormat{})));
        // On the title's line, its bottom on the title's bottom, so the two read as one line.
        referenceText->setPos(titleText->x() + titleText->textWidth() + options.padding / 2,
                              titleText->y() + titleText->textHeight() - referenceText->textHeight() - 2);
    }
    // The close button stays above the header it sits on.
    closeButton->setY((height - options.closeSize) / 2);
    // The header was added after the button and would otherwise be drawn over it.
    closeButton->setZValue(1);
}

void BaseWindow::buildCloseButton(double size) {
    closeButton = window->addChild(QStringLiteral("Close"), new Clip);
    auto* art = closeButton->addChild(QStringLiteral("art"), new ShapeClip);
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, size, size));
    art->addPath(disc, QBrush(QColor(0x30, 0x30, 0x30)), QPen(rgb(PopupLook::kGold), 2));
    QPainterPath cross;
    // The cross keeps 32% of the diameter clear on each side: at size 15 its arms run from 4.8 to
    // 10.2. Its pen stays 2 wide up to size 24 and grows from there.
    const double in = size * 0.32;
    const double out = size - in;
    cross.moveTo(in, in);
    cross.lineTo(out, out);
    cross.moveTo(out, in);
    cross.lineTo(in, out);
    QPen pen(Qt::white, std::max(2.0, size / 12));
    pen.setCapStyle(Qt::RoundCap);
    art->addPath(cross, Qt::NoBrush, pen);
    closeButton->setMouseChildren(false);
}

// Makes a button at the container's origin, as wide as its label needs but at least
// buttonMinWidth. The caller has to place it.
Clip* BaseWindow::buildButton(const QString& name, const QString& label) {
    auto* made = window->addChild(name, new Clip);
    made->setButtonMode(true);
    made->setMouseChildren(false);
    TextFormat format;
    // A height of 50 gives size 20; a height of 20 would give 8 and is raised to 10 to stay
    // readable.
    format.size = std::max(10.0, std::round(buttonHeight * kButtonLabelShare));
    format.bold = true;
    format.color = 0x1A1206;
    // Measured before the plate is drawn, since its width decides the button's, but added after it
    // so that it lies on top.
    auto* text = new TextField(label, format);
    const double width = std::max(buttonMinWidth, text->textWidth() + 2 * buttonPadding);
    text->setPos((width - text->textWidth()) / 2, (buttonHeight - text->textHeight()) / 2);
    // The gold of the start screen's buttons.
    QLinearGradient gradient(0, 0, 0, buttonHeight);
    gradient.setColorAt(0, QColor(0xf3, 0xd7, 0x7a));
    gradient.setColorAt(0.5, QColor(0xd4, 0xaf, 0x37));
    gradient.setColorAt(1, QColor(0x9c, 0x74, 0x1c));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, width, buttonHeight), kButtonRadius / 2, kButtonRadius / 2);
    made->addChild(QStringLiteral("bg"), new ShapeClip(shape, QBrush(gradient), QPen(QColor(0x6b, 0x3a, 0x1a), 2)));
    made->addChild(QStringLiteral("label"), text);
    return made;
}

QString BaseWindow::title() const {
    // `fullTitle` is stored even for a window without a header, so the drawn title decides whether
    // there is one to report.
    return titleText != nullptr ? fullTitle : QString();
}

// Does nothing without a header. The reference is hidden because it was placed by the old title's
// width and would overlap or stand apart from the new text; it returns only with the next
// setupWindow().
void BaseWindow::setTitle(const QString& text) {
    if (titleText != nullptr) {
        titleText->setText(text);
        fullTitle = text;
        if (referenceText != nullptr) {
            referenceText->setVisible(false);
        }
    }
}

}  // namespace roulette

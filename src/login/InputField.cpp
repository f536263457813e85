/*
 * Keeps the typed text apart from what is drawn: keys and setters change the stored state, and
 * refresh() then rewrites the visible text and places it and the caret. A tap gives the field the
 * keyboard focus, which brings the key events and shows the caret. Only typing calls the
 * callbacks; setText() does not.
 */
#include "login/InputField.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"

#include <QKeyEvent>
#include <QPainterPath>

namespace roulette {

namespace {

constexpr double kPadding = 14;
constexpr double kTextSize = 28;
const QChar kDot(0x2022);

}  // namespace

InputField::InputField(double width, double height, bool masked, QGraphicsItem* parent)
    : Clip(parent), hidden(masked), boxWidth(width) {
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), 10, 10);
    box = addChild(QStringLiteral("box"),
                   new ShapeClip(outline, QBrush(QColor(0xfb, 0xf7, 0xec)), QPen(QColor(0xd4, 0xaf, 0x37), 2)));
    TextFormat format;
    format.size = kTextSize;
    format.color = 0x2a1a08;
    shown = addChild(QStringLiteral("text"), new TextField(QString(), format));
    // Only the y set here lasts, as refresh() works out x again each time.
    shown->setPos(kPadding, (height - kTextSize * 1.25) / 2);
    QPainterPath bar;
    bar.addRect(QRectF(0, 0, 2, kTextSize * 1.1));
    caret = addChild(QStringLiteral("caret"), new ShapeClip(bar, QBrush(QColor(0x2a, 0x1a, 0x08))));
    caret->setY((height - kTextSize * 1.1) / 2);
    caret->setVisible(false);
    // Without this flag setFocus() would have no effect and no keys would arrive.
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setMouseChildren(false);
    setButtonMode(true);
    onTap = [this](Clip&) { setFocus(Qt::MouseFocusReason); };
    // Comes last because it uses both the text and the caret clip.
    refresh();
}

void InputField::setText(const QString& text) {
    value = text;
    refresh();
}

QString InputField::shownText() const {
    return hidden && !shownPlain ? QString(value.size(), kDot) : value;
}

void InputField::setRevealed(bool on) {
    shownPlain = on;
    refresh();
}

void InputField::reserveRight(double width) {
    reserved = width;
    refresh();
}

bool InputField::caretVisible() const {
    return caret->isVisible();
}

void InputField::keyPressEvent(QKeyEvent* event) {
    if (type(*event)) {
        event->accept();
    } else {
        // An unused key goes on to the base class instead of being swallowed.
        Clip::keyPressEvent(event);
    }
}

bool InputField::type(const QKeyEvent& event) {
    // Submitting leaves the text alone, so it returns before the redraw and onEdited; the key
    // counts as used even with no onSubmit set.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        if (onSubmit) {
            onSubmit();
        }
        return true;
    }
    if (event.key() == Qt::Key_Backspace) {
        // On an empty text this removes nothing, yet onEdited is still called.
        value.chop(1);
    } else if (!event.text().isEmpty() && event.text().at(0).isPrint()) {
        value += event.text();
    } else {
        return false;
    }
    // The display is brought up to date first, so onEdited sees the new text already shown.
    refresh();
    if (onEdited) {
        onEdited();
    }
    return true;
}

void InputField::focusInEvent(QFocusEvent* event) {
    Clip::focusInEvent(event);
    caret->setVisible(true);
}

void InputField::focusOutEvent(QFocusEvent* event) {
    Clip::focusOutEvent(event);
    caret->setVisible(false);
}

void InputField::refresh() {
    shown->setText(shownText());
    // Long texts keep their end in view: the caret stays inside the box.
    const double right = boxWidth - kPadding - reserved;
    const double room = right - kPadding;
    // In a box 300 wide with nothing reserved, right is 286 and room 272. A text 292 wide
    // overflows by 20 and starts at -6, so it ends at 286, where the caret is held; one 100 wide
    // starts at 14 with the caret at 114.
    const double overflow = std::max(0.0, shown->textWidth() - room);
    shown->setX(kPadding - overflow);
    caret->setX(std::min(kPadding + shown->textWidth(), right));
}

}  // namespace roulette

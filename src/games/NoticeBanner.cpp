/*
 * Keeps a plate sized to its texts: a title field and a growing set of line fields, all children
 * of the banner. Showing a notice sets the texts first, then has the layout stack the visible
 * fields, redraw the plate and put it back on its remembered centre; only then does the banner
 * become visible and report the change. The texts aren't stored apart: they are read back from the
 * fields, and a line field's own visibility says whether it is in use.
 */
#include "games/NoticeBanner.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "ui/BuiltInText.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPen>

namespace roulette {

namespace {

const QColor kFill(0x14, 0x14, 0x18);
const QColor kRim(0xd4, 0xaf, 0x37);
constexpr std::uint32_t kTitleColour = 0xF5A623;
constexpr std::uint32_t kLineColour = 0xF2F2F2;

TextField* wrappedText(double size, bool bold, std::uint32_t colour, double width) {
    TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = colour;
    format.align = TextAlign::Center;
    auto* field = new TextField(QString(), format);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setFieldWidth(width);
    return field;
}

}  // namespace

NoticeBanner::NoticeBanner(double width, QGraphicsItem* parent)
    : Clip(parent),
      plateWidth(width),
      plate(addChild(QStringLiteral("plate"), new ShapeClip)),
      titleField(
          addChild(QStringLiteral("titleTxt"), wrappedText(kTitleSize, true, kTitleColour, width - 2 * kPadding))) {
    titleField->setPos(kPadding, kPadding);
    setVisible(false);
}

void NoticeBanner::show(const QString& newTitle, const QStringList& newLines) {
    // Repeating the notice that already shows does nothing, so `onChanged` doesn't run for it; the
    // same texts after a hide count as a change.
    const bool changed = !shown() || newTitle != title() || newLines != lines();
    if (!changed) {
        return;
    }
    titleField->setText(newTitle);
    // Fields are added but not removed: after a notice of three lines, one of a single line leaves
    // line1 and line2 empty and hidden, ready for a longer one.
    while (lineFields.size() < newLines.size()) {
        lineFields.push_back(addChild(QStringLiteral("line%1").arg(lineFields.size()),
                                      wrappedText(kLineSize, false, kLineColour, plateWidth - 2 * kPadding)));
    }
    for (qsizetype at = 0; at < lineFields.size(); ++at) {
        lineFields[at]->setText(at < newLines.size() ? newLines[at] : QString());
        lineFields[at]->setVisible(at < newLines.size());
    }
    layOut();
    setVisible(true);
    if (onChanged) {
        onChanged(*this);
    }
}

void NoticeBanner::hide() {
    if (!shown()) {
        return;
    }
    setVisible(false);
    if (onChanged) {
        onChanged(*this);
    }
}

void NoticeBanner::setWidth(double width) {
    plateWidth = width;
    titleField->setFieldWidth(width - 2 * kPadding);
    // Hidden fields get the width too, since a later notice uses them again without setting it.
    for (TextField* field : lineFields) {
        field->setFieldWidth(width - 2 * kPadding);
    }
    layOut();
}

void NoticeBanner::centreOn(QPointF centre) {
    centrePoint = centre;
    setPos(centre.x() - plateWidth / 2, centre.y() - plateHeight / 2);
}

bool NoticeBanner::shown() const {
    return parentItem() != nullptr ? isVisibleTo(parentItem()) : isVisible();
}

QString NoticeBanner::title() const {
    return titleField->text();
}

QStringList NoticeBanner::lines() const {
    QStringList texts;
    for (const TextField* field : lineFields) {
        if (field->isVisibleTo(this)) {
            texts << field->text();
        }
    }
    return texts;
}

QString NoticeBanner::text() const {
    QStringList all{title()};
    all << lines();
    return all.join(QStringLiteral(" | "));
}

QString NoticeBanner::languageText(const char* key, const char* english) {
    return QString::fromStdString(textOr(key, english));
}

void NoticeBanner::layOut() {
    double y = kPadding + titleField->textHeight() + 2 * kLineGap;
    for (TextField* field : lineFields) {
        // Asked relative to the banner, because `show` lays out while the banner itself may still
        // be hidden.
        if (field->isVisibleTo(this)) {
            field->setPos(kPadding, y);
            y += field->textHeight() + kLineGap;
        }
    }
    // The padding takes the place of the last gap. With a title 24 high and one line of 20, y goes
    // from 46 to 70 and the plate is 80 high.
    plateHeight = y - kLineGap + kPadding;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, plateWidth, plateHeight), 12, 12);
    plate->clear();
    plate->addPath(outline, QBrush(kFill), QPen(kRim, 2));
    centreOn(centrePoint);  // a new height keeps the centre where it was put
}

}  // namespace roulette

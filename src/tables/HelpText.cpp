/*
 * Wraps a text item that handles no input itself and decides link taps from what the scroll pane
 * recorded about the gesture. The press handler stores whether the pane claimed the press, and
 * `tapped` then compares the links under the press point and the last point before calling
 * `onLink`.
 */
#include "tables/HelpText.h"

#include "display/TextFormat.h"
#include "tables/ScrollPane.h"
#include "utilities/HtmlSubset.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QGraphicsTextItem>
#include <QTextDocument>

namespace roulette {

HelpText::HelpText(ScrollPane& scrollPane, double width, QGraphicsItem* parent)
    : Clip(parent), pane(scrollPane), item(new QGraphicsTextItem(this)) {
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setAcceptHoverEvents(false);
    item->setTextInteractionFlags(Qt::NoTextInteraction);
    item->setOpenExternalLinks(false);
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    QFont font(kTypeface);
    font.setPixelSize(14);
    item->setFont(font);
    item->setDefaultTextColor(Qt::white);
    item->setTextWidth(width);
    // Links stand out in gold on the dark window, not in the default dark blue.
    item->document()->setDefaultStyleSheet(QStringLiteral("a { color: #f0c040; text-decoration: underline; }"));
    // Resources named in the text are never fetched: the subset holds none, and any that
    // slipped through would resolve to nothing.
    item->document()->setBaseUrl(QUrl());
    onPointerDown = [this](Clip&) { pressSeen = pane.claimPress(); };
    onTap = [this](Clip&) { tapped(); };
}

void HelpText::setRichText(const std::string& richText) {
    // Graphics View must be told before an item's bounds change, and new text can change the
    // height.
    prepareGeometryChange();
    item->setHtml(QString::fromStdString(richText));
}

QString HelpText::plainText() const {
    return item->toPlainText();
}

double HelpText::textHeight() const {
    return item->document()->size().height();
}

std::string HelpText::linkAt(QPointF point) const {
    // The text item is a child of this clip, so the clip's coordinates are the item's parent
    // coordinates.
    const QPointF inDocument = item->mapFromParent(point);
    return item->document()->documentLayout()->anchorAt(inDocument).toStdString();
}

void HelpText::tapped() {
    if (!pressSeen || pane.gestureDragged()) {
        return;
    }
    // One claimed press serves one tap; the next needs its own.
    pressSeen = false;
    const std::string down = linkAt(mapFromScene(pane.gesturePressScenePos()));
    const std::string up = linkAt(mapFromScene(pane.gestureLastScenePos()));
    // Two points off any link both give an empty address and would compare equal, hence the test
    // for empty first.
    if (!down.empty() && down == up && HtmlSubset::isOpenableLink(down) && onLink) {
        onLink(down);
    }
}

}  // namespace roulette

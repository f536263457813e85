#pragma once

#include "display/Clip.h"

#include <functional>
#include <string>

class QGraphicsTextItem;

namespace roulette {

class ScrollPane;

// The rich-text field of the help window. It shows text already cut down to the help subset
// (HelpMarkup), wrapped at a fixed width, growing downwards to fit it. It draws and opens
// nothing by itself: a tap that goes down and comes up on the same link, without dragging
// the pane, hands the link's address to `onLink` when it is an http or https address. A touch
// whose press the pane did not see opens nothing.
class HelpText : public Clip {
public:
    HelpText(ScrollPane& pane, double width, QGraphicsItem* parent = nullptr);

    void setRichText(const std::string& richText);
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] double textHeight() const;
    // The address of the link at a point in the field's coordinates; empty when none.
    [[nodiscard]] std::string linkAt(QPointF point) const;

    std::function<void(const std::string& url)> onLink;

private:
    void tapped();

    ScrollPane& pane;
    QGraphicsTextItem* item;
    bool pressSeen = false;  // the pane saw the press of the current touch
};

}  // namespace roulette

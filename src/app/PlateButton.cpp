/*
 * Assembles a plate and a text field under a new Clip and hands that clip to the caller, who has
 * to place it in a parent.
 */
#include "app/PlateButton.h"

#include "display/Clip.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "tables/PanelArt.h"

#include <QColor>

namespace roulette {

Clip* plateButton(const QString& label, double width, double height, double textSize, TextField** labelField) {
    auto* button = new Clip;
    button->addChild(QStringLiteral("bg"), PanelArt::plate(QRectF(0, 0, width, height), QColor(0x3a, 0x2c, 0x0c), 8));
    auto* text = button->addChild(
        QStringLiteral("label"),
        PanelArt::label(TextFormat{.size = textSize, .bold = true, .color = 0xF0D060, .align = TextAlign::Center},
                        width));
    text->setText(label);
    // Counts a line as 1.2 times the text size: height 60 and size 17 give y 19.8.
    text->setY((height - textSize * 1.2) / 2);
    button->setButtonMode(true);
    button->setMouseChildren(false);
    if (labelField != nullptr)
        *labelField = text;
    return button;
}

}  // namespace roulette

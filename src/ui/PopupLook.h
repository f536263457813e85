#pragma once

#include "display/TextFormat.h"
#include "ui/BaseWindow.h"

#include <cstdint>

namespace roulette {

class ShapeClip;

// The sizes and colours of a popup on the stage of the running variant, in stage pixels.
// Touch targets are sized in millimetres of the variant's reference screen (ReferenceScreen).
struct PopupLook {
    // The OK button's height, and the close button's diameter, in millimetres.
    static constexpr double kOkMillimetres = 9.5;
    static constexpr double kCloseMillimetres = 7.5;

    // The app's dark plate with a gold rim; the header of an error is dark red, of an
    // information felt green, the title gold and the code beside it a muted reference.
    static constexpr std::uint32_t kPlate = 0x101824;
    static constexpr std::uint32_t kGold = 0xD4AF37;
    static constexpr std::uint32_t kMessageColor = 0xF2F2F2;
    static constexpr std::uint32_t kCodeColor = 0xA8A8A8;
    static constexpr std::uint32_t kErrorTop = 0x6E1616;
    static constexpr std::uint32_t kErrorBottom = 0x3E0A0A;
    static constexpr std::uint32_t kInfoTop = 0x0E5A2E;
    static constexpr std::uint32_t kInfoBottom = 0x063018;
    // The backdrop over the stage behind a popup: the table dimmed well below the popup.
    static constexpr double kBackdropOpacity = 0.75;

    double pixelsPerMillimetre = 0;
    double width = 0;    // of the window
    double padding = 0;  // inside the window, around the message and the buttons
    double titleSize = 0;
    double codeSize = 0;
    double messageSize = 0;
    double okHeight = 0;
    double okMinWidth = 0;
    double closeSize = 0;
    double headerHeight = 0;

    // The frame of a popup whose message is `messageHeight` tall, with a header, a close
    // button and an OK button: every option but the title, the header colours and the label.
    [[nodiscard]] WindowOptions frame(double messageHeight) const;
    [[nodiscard]] double messageWidth() const { return width - 2 * padding; }
    [[nodiscard]] double messageTop() const { return headerHeight + padding; }
    [[nodiscard]] TextFormat messageFormat() const;
    [[nodiscard]] TextFormat titleFormat() const;
    [[nodiscard]] TextFormat referenceFormat() const;

    // Fills `backdrop` with the dimmed stage that lies behind a popup.
    static void paintBackdrop(ShapeClip& backdrop);

    // The look for the stage that GlobalConfig names now.
    [[nodiscard]] static PopupLook forStage();
    // The same look sized for a stage `stageWidth` wide.
    [[nodiscard]] static PopupLook forStageWidth(double stageWidth);
};

}  // namespace roulette

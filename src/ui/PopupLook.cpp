/*
 * Works out the sizes, colours and text formats of popups from the stage's width and hands them to
 * BaseWindow as WindowOptions. forStageWidth() picks the phone or tablet sizes, and frame() then
 * adds the height for a given message.
 */
#include "ui/PopupLook.h"

#include "display/ShapeClip.h"
#include "ui/ReferenceScreen.h"
#include "utilities/GlobalConfig.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace roulette {

namespace {

constexpr double kTabletWidth = 540;

}  // namespace

// The height stacks the part above the message, the message, a gap, the OK button and a last gap.
// The title and the OK label stay empty for the caller to fill in.
WindowOptions PopupLook::frame(double messageHeight) const {
    WindowOptions options;
    options.width = width;
    options.height = messageTop() + messageHeight + padding + okHeight + padding;
    options.cornerRadius = 28;
    options.backgroundColor = kPlate;
    options.withHeader = true;
    options.titleFormat = titleFormat();
    options.referenceFormat = referenceFormat();
    options.withCloseButton = true;
    options.withBorder = true;
    options.borderColor = kGold;
    options.withDropShadow = true;
    options.withOkButton = true;
    options.headerHeight = headerHeight;
    options.closeSize = closeSize;
    options.okHeight = okHeight;
    options.okMinWidth = okMinWidth;
    options.padding = padding;
    return options;
}

TextFormat PopupLook::messageFormat() const {
    return TextFormat{.size = messageSize, .color = kMessageColor};
}

TextFormat PopupLook::titleFormat() const {
    return TextFormat{.size = titleSize, .bold = true, .color = kGold};
}

TextFormat PopupLook::referenceFormat() const {
    return TextFormat{.size = codeSize, .color = kCodeColor};
}

void PopupLook::paintBackdrop(ShapeClip& backdrop) {
    QPainterPath stage;
    stage.addRect(0, 0, GlobalConfig::STAGE_WIDTH, GlobalConfig::STAGE_HEIGHT);
    QColor dim(Qt::black);
    dim.setAlphaF(static_cast<float>(kBackdropOpacity));
    // Without this, each repaint would lay another translucent layer on the last and darken the
    // stage further.
    backdrop.clear();
    backdrop.addPath(stage, QBrush(dim));
}

PopupLook PopupLook::forStage() {
    return forStageWidth(GlobalConfig::STAGE_WIDTH);
}

PopupLook PopupLook::forStageWidth(double stageWidth) {
    const bool phone = stageWidth <= ReferenceScreen::kPhoneStageWidth;
    PopupLook look;
    look.pixelsPerMillimetre = ReferenceScreen::pixelsPerMillimetre(stageWidth);
    look.padding = phone ? 18 : 20;
    // With a padding of 20, a stage 500 wide gives 500 - 40 = 460, and the cap of 540 is reached
    // from 580 on.
    look.width = std::min(kTabletWidth, stageWidth - 2 * look.padding);
    look.titleSize = phone ? 26 : 22;
    look.codeSize = phone ? 18 : 14;
    look.messageSize = phone ? 24 : 19;
    // Rounded up so that a touch target never falls below its size in millimetres.
    look.okHeight = std::ceil(kOkMillimetres * look.pixelsPerMillimetre);
    look.okMinWidth = 3 * look.okHeight;
    look.closeSize = std::ceil(kCloseMillimetres * look.pixelsPerMillimetre);
    // BaseWindow centres the button in the header, so the 12 leaves 6 above and 6 below it.
    look.headerHeight = look.closeSize + 12;
    return look;
}

}  // namespace roulette

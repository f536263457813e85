/*
 * Turns a wheel clip to a number by playing its timeline and checking the label of the current
 * frame on every frame. `playnumber` records the number, shows its ball and starts the wheel;
 * `checkFrame`, hooked to the wheel in `initialize`, stops it when the label matches
 * `shownNumber`. Before `initialize` a request is only recorded and nothing turns.
 */
#include "tables/GameResult.h"

#include "platform/Platform.h"
#include "tables/ResultWheelArt.h"
#include "tables/WheelFrames.h"

#include <charconv>

namespace roulette {

GameResult::GameResult(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    setFrameTicker(&platform.frames);
}

void GameResult::initialize() {
    if (graphic != nullptr) {
        return;
    }
    graphic = ResultWheelArt::create();
    graphic->gotoAndStop(1);
    wheelClip = graphic->child<Clip>(QStringLiteral("wheel"));
    wheelClip->onEnterFrame = [this] { checkFrame(); };
    wheelClip->stop();
    hideBalls();
    addChild(graphic->name(), graphic);
    setVisible(false);
}

Clip* GameResult::ball(int number) const {
    if (wheelClip == nullptr || number < 0 || number > 36) {
        return nullptr;
    }
    return wheelClip->child<Clip>(QStringLiteral("RollWheel.a%1").arg(number));
}

void GameResult::hideBalls() {
    for (int n = 0; n <= 36; ++n) {
        if (Clip* each = ball(n)) {
            each->setVisible(false);
        }
    }
}

void GameResult::playnumber(int number) {
    shownNumber = number;
    hideBalls();
    if (wheelClip == nullptr) {
        return;
    }
    const std::optional<int> target = WheelFrames::frameOf(number);
    if (!target) {
        return;
    }
    ball(number)->setVisible(true);
    wheelClip->gotoAndPlay(WheelFrames::startFrame(*target, wheelClip->totalFrames()));
}

void GameResult::playnumber(const std::string& number) {
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // `from_chars` stops at the first character it cannot use and still reports success, so the
    // end is compared too: "17x" yields 17 with "x" left over and counts as no number.
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) {
        shownNumber = -1;
        hideBalls();
        return;
    }
    playnumber(value);
}

void GameResult::checkFrame() {
    if (wheelClip->currentFrameLabel() == QStringLiteral("a%1").arg(shownNumber)) {
        wheelClip->stop();
    }
}

}  // namespace roulette

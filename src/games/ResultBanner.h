#pragma once

#include "display/Clip.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace roulette {

class ShapeClip;
class TextField;
struct Platform;

// The end of a game as players of live tables expect it, over the picture: first the winning
// number big on a disc of its colour, then what the game paid, a win large in gold or a return
// (no more than the stake) plainly in white, which is never told as a win. The disc is
// 2 × kRadius across and centred on the banner's position, which the shell puts over the wheel's
// hub in the picture, inside the ring of pockets. Each show replaces what shows; the number
// goes after kNumberTime and the payout after kPayoutTime unless something else shows first.
class ResultBanner : public Clip {
public:
    static constexpr double kRadius = 84;
    static constexpr Milliseconds kNumberTime{2500};
    static constexpr Milliseconds kPayoutTime{4000};
    enum class Showing { Nothing, Number, Win, Return };

    explicit ResultBanner(Platform& platform, QGraphicsItem* parent = nullptr);

    void showNumber(int number);
    void showWin(double amount);
    void showReturn(double amount);
    void dismiss();

    [[nodiscard]] Showing showing() const { return current; }
    // The two lines shown, joined by a space ("17 BLACK", "YOU WIN €180").
    [[nodiscard]] std::string text() const;

private:
    // The disc in `discColour` with the big and the small line; the ink, the sizes, the order of
    // the lines and how long it stays follow from `what`.
    void show(Showing what, std::uint32_t discColour, const std::string& big, const std::string& small);
    // The text at `size` or smaller, so that it fits the disc's width at its height.
    static void fit(TextField& field, double size);

    Platform& platform;
    ShapeClip* disc;
    TextField* bigLine;
    TextField* smallLine;
    Showing current = Showing::Nothing;
    std::unique_ptr<Lifetime> shown = std::make_unique<Lifetime>();
};

}  // namespace roulette

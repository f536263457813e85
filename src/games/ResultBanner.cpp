/*
 * Draws a disc with two centred lines and takes it away again after a set time. The number, win
 * and return calls only choose colours and texts; all go through `show`, which dismisses what is
 * there, redraws the disc, fits and places the lines, and starts the timer that dismisses it. The
 * current Lifetime ties that timer to one showing, and `current` records which kind it is, which
 * also decides the order of the lines.
 */
#include "games/ResultBanner.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/StatusText.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "utilities/Utils.h"

#include <QPainterPath>

namespace roulette {

namespace {

constexpr std::uint32_t kRedPocket = 0xC8102E;
constexpr std::uint32_t kBlackPocket = 0x111111;
constexpr std::uint32_t kGreenPocket = 0x0A8A3A;
constexpr std::uint32_t kWinDisc = 0x14110A;
constexpr std::uint32_t kGold = 0xFFD54A;
constexpr std::uint32_t kReturnDisc = 0x1E2A24;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr double kRing = 5;
// The widest a line may be: the chord of the disc at the lines' height, less a margin.
constexpr double kLineWidth = ResultBanner::kRadius * 1.55;
constexpr double kNumberSize = 76;
constexpr double kColourSize = 17;
constexpr double kAmountSize = 40;
constexpr double kTitleSize = 18;

QColor colour(std::uint32_t rgb) {
    return QColor::fromRgb(rgb);
}

}  // namespace

ResultBanner::ResultBanner(Platform& platform_, QGraphicsItem* parent) : Clip(parent), platform(platform_) {
    disc = addChild(QStringLiteral("disc"), new ShapeClip);
    TextFormat format;
    format.bold = true;
    format.align = TextAlign::Center;
    bigLine = addChild(QStringLiteral("bigLine"), new TextField(QString(), format, kLineWidth));
    smallLine = addChild(QStringLiteral("smallLine"), new TextField(QString(), format, kLineWidth));
    setMouseEnabled(false);
    setMouseChildren(false);
    setVisible(false);
}

void ResultBanner::showNumber(int number) {
    // "17 BLACK" as the status panel says it: the number big, its colour's name under it.
    const std::string said = StatusText::resultText(std::to_string(number)).value_or(std::to_string(number));
    // Without a space in the text, all of it becomes the big line and the name stays empty.
    const std::size_t space = said.find(' ');
    const std::string name = space == std::string::npos ? std::string() : said.substr(space + 1);
    const std::string pocket = Utils::findRouletteBetspotColor(number);
    const std::uint32_t pocketColour = pocket == "RED" ? kRedPocket : pocket == "BLACK" ? kBlackPocket : kGreenPocket;
    show(Showing::Number, pocketColour, said.substr(0, space), name);
}

void ResultBanner::showWin(double amount) {
    show(Showing::Win, kWinDisc, StatusText::amountText(amount), StatusText::winTitle());
}

void ResultBanner::showReturn(double amount) {
    show(Showing::Return, kReturnDisc, StatusText::amountText(amount), StatusText::returnTitle());
}

void ResultBanner::dismiss() {
    // Replacing the Lifetime ends the old one and the timed call tied to it, so a number's timer
    // can't take away the payout that followed it.
    shown = std::make_unique<Lifetime>();
    current = Showing::Nothing;
    setVisible(false);
}

std::string ResultBanner::text() const {
    // The lines are joined in the order they stand on the disc, top to bottom.
    if (current == Showing::Number) {
        return bigLine->text().toStdString() + " " + smallLine->text().toStdString();
    }
    return smallLine->text().toStdString() + " " + bigLine->text().toStdString();
}

void ResultBanner::show(Showing what, std::uint32_t discColour, const std::string& big, const std::string& small) {
    const bool number = what == Showing::Number;
    const std::uint32_t ink = what == Showing::Win ? kGold : kWhite;
    // Has to come before `current` is set and the token is taken, since it resets both.
    dismiss();
    current = what;
    disc->clear();
    QPainterPath round;
    round.addEllipse(QPointF(0, 0), kRadius, kRadius);
    disc->addPath(round, QBrush(colour(discColour)), QPen(colour(kGold), kRing));

    for (TextField* line : {bigLine, smallLine}) {
        TextFormat format = line->format();
        format.color = ink;
        line->setFormat(format);
    }
    bigLine->setText(QString::fromStdString(big));
    smallLine->setText(QString::fromStdString(small));
    // Fitted once the text is set, because the width measured is that of the text in the field.
    fit(*bigLine, number ? kNumberSize : kAmountSize);
    fit(*smallLine, number ? kColourSize : kTitleSize);
    // The two lines centred on the disc as one block: the colour's name under the number, the
    // payout's title above its amount.
    const double gap = 2;
    const double block = bigLine->textHeight() + gap + smallLine->textHeight();
    // The disc's middle is at y 0. With a number 90 high and a name of 20 the block is 112, so the
    // number starts at -56 and the name at 36.
    const double top = -block / 2;
    TextField& first = number ? *bigLine : *smallLine;
    TextField& second = number ? *smallLine : *bigLine;
    first.setPos(-kLineWidth / 2, top);
    second.setPos(-kLineWidth / 2, top + first.textHeight() + gap);
    setVisible(true);
    delayCall(platform.scheduler, number ? kNumberTime : kPayoutTime, shown->token(), [this] { dismiss(); });
}

void ResultBanner::fit(TextField& field, double size) {
    TextFormat format = field.format();
    // Starts from the full size each time, so the shrinking done for an earlier long text doesn't
    // carry over.
    format.size = size;
    field.setFormat(format);
    // Steps of 2 stop once the size is 8 or less: 40 can go down to 8, 17 down to 7. A text still
    // too wide then keeps that size.
    while (field.naturalWidth() > kLineWidth && format.size > 8) {
        format.size -= 2;
        field.setFormat(format);
    }
}

}  // namespace roulette

/*
 * Builds the repeat, double, undo and neighbour buttons and turns their taps into events, without
 * placing a bet itself. Repeat and double share one place and just one of them is visible at a
 * time. Whether a button is open is kept in the button itself, as its mouse flag, with background
 * frame, label colour and grey filter following it. The owner calls `initialize` for the labels,
 * then `checkForRepeatAndDouble` with the last bet total, which a later tap on repeat uses again.
 * BettingOptionsRules decides on funds, limits and states.
 */
#include "games/MobileBettingOptions.h"

#include "display/ColorMatrixFilter.h"
#include "display/TextField.h"
#include "games/BettingOptionsRules.h"
#include "games/FrameArt.h"
#include "games/GameState.h"
#include "platform/EventNames.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <QVariant>

#include <utility>

namespace roulette {

namespace {

constexpr double kButtonWidth = 96;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 6;
constexpr double kLabelSize = 12;
// Qt properties set on the label itself: the uncut text, which `fullLabelText` reads back, and
// whether the shown text was shortened.
constexpr const char* kFullTextProperty = "fullText";
constexpr const char* kCutProperty = "cut";

QPainterPath buttonOutline() {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, kButtonWidth, kButtonHeight), 8, 8);
    return path;
}

// The button background: frame "on" a lit gold face, frame "disable" a flat grey one.
FrameArt* buttonBackground() {
    auto* art = new FrameArt(2);
    // `setOpen` selects these frames by name, so a renamed label has to change there too.
    art->addFrameLabel(1, QStringLiteral("on"));
    art->addFrameLabel(2, QStringLiteral("disable"));
    QLinearGradient lit(0, 0, 0, kButtonHeight);
    lit.setColorAt(0, QColor(0xff, 0xe0, 0x8a));
    lit.setColorAt(1, QColor(0xc8, 0x96, 0x2a));
    art->setFrameParts(1, {{buttonOutline(), QBrush(lit), QPen(QColor(0x5a, 0x40, 0x10), 1.5)}});
    art->setFrameParts(2, {{buttonOutline(), QBrush(QColor(0x9a, 0x9a, 0x9a)), QPen(QColor(0x55, 0x55, 0x55), 1.5)}});
    return art;
}

// An icon with the frames "off" and "on": `shape` drawn as an outline, then filled.
FrameArt* buttonIcon(const QPainterPath& shape) {
    auto* art = new FrameArt(2);
    art->addFrameLabel(1, QStringLiteral("off"));
    art->addFrameLabel(2, QStringLiteral("on"));
    art->setFrameParts(1, {{shape, QBrush(Qt::NoBrush), QPen(QColor(0x22, 0x22, 0x22), 2.5)}});
    art->setFrameParts(2, {{shape, QBrush(QColor(0x22, 0x22, 0x22)), QPen(QColor(0x22, 0x22, 0x22), 2.5)}});
    return art;
}

QPainterPath repeatIcon() {
    QPainterPath path;
    // Moves to the start of the arc first, otherwise a line would be drawn from the origin. Qt
    // measures angles counter-clockwise from the right, so 300 degrees from 30 end at 330 and
    // leave a gap of 60 on the right.
    path.arcMoveTo(QRectF(10, 10, 24, 24), 30);
    path.arcTo(QRectF(10, 10, 24, 24), 30, 300);
    return path;
}

QPainterPath undoIcon() {
    QPainterPath path;
    // A triangle pointing left, with its tip at half the button height, 44 / 2 = 22.
    path.moveTo(12, 22);
    path.lineTo(22, 14);
    path.lineTo(22, 30);
    path.closeSubpath();
    return path;
}

// A racetrack seen from above: the oval track between two stadium outlines.
QPainterPath racetrackIcon() {
    QPainterPath path;
    path.addRoundedRect(QRectF(18, 10, kButtonWidth - 36, kButtonHeight - 20), 12, 12);
    // Lies inside the first shape: 36 by 10 at (30, 17) within 60 by 24 at (18, 10). Under the
    // default odd-even rule of QPainterPath the inner area stays empty when filled, which leaves a
    // ring.
    path.addRoundedRect(QRectF(30, 17, kButtonWidth - 60, kButtonHeight - 34), 5, 5);
    return path;
}

Clip* makeButton(Clip& bar, const QString& name, double y, const QPainterPath& icon, bool labelled) {
    auto* control = bar.addChild(name, new Clip);
    control->setY(y);
    control->addChild(QStringLiteral("bg"), buttonBackground());
    control->addChild(QStringLiteral("icon"), buttonIcon(icon));
    if (labelled) {
        auto* label = control->addChild(QStringLiteral("label"), new TextField);
        label->setFieldWidth(kButtonWidth);
    }
    // Each button needs its own filter, because a Qt graphics effect belongs to one item, which
    // takes ownership of it. `setGrey` later changes only its matrix.
    control->setGraphicsEffect(new ColorMatrixFilter);
    control->setButtonMode(true);
    // Makes the button itself the target of a tap, not its background, icon or label.
    control->setMouseChildren(false);
    return control;
}

// Gives null for the neighbour button, which is made without a label, so callers test the result.
TextField* labelOf(const Clip& control) {
    return control.child<TextField>(QStringLiteral("label"));
}

// Starts from the label's present format, so the size, weight and alignment given by `setLabel`
// survive a colour change.
void colourLabel(const Clip& control, const char* styleKey) {
    if (TextField* label = labelOf(control)) {
        TextFormat format = label->format();
        format.color = Style::getInstance().getPropertyAsColor(styleKey);
        label->setFormat(format);
    }
}

// The colour set here does not last: `initialize` closes the buttons right afterwards, which
// recolours the labels.
void setLabel(const Clip& control, const char* languageKey) {
    TextField* label = labelOf(control);
    if (label == nullptr) {
        return;
    }
    const CheckedText checked =
        Utils::checkText(Language::getInstance().getProperty(languageKey), BettingOptionsRules::MAX_CHARS);
    TextFormat format;
    format.size = kLabelSize;
    format.bold = true;
    format.align = TextAlign::Center;
    format.color = Style::getInstance().getPropertyAsColor("buttonTxt");
    label->setFormat(format);
    label->setText(QString::fromStdString(checked.text));
    label->setProperty(kFullTextProperty, QString::fromStdString(checked.fullText));
    label->setProperty(kCutProperty, checked.cut);
    // The height is known only once format and text are set. A text 20 high goes to (44 − 20) / 2
    // = 12, the vertical middle.
    label->setY((kButtonHeight - label->textHeight()) / 2);
}

void showPartFrame(const Clip& control, const char* part, const char* label) {
    if (Clip* art = control.child<Clip>(QString::fromLatin1(part))) {
        art->gotoAndStop(QString::fromLatin1(label));
    }
}

}  // namespace

MobileBettingOptions::MobileBettingOptions(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
    // The step is 44 + 6 = 50, so the rows lie at 0, 50 and 100, with repeat and double both in
    // the first.
    const double step = kButtonHeight + kButtonGap;
    repeatButton = makeButton(*this, QStringLiteral("repeatMC"), 0, repeatIcon(), true);
    doubleButton = makeButton(*this, QStringLiteral("doubleBetMC"), 0, repeatIcon(), true);
    undoButton = makeButton(*this, QStringLiteral("undoMC"), step, undoIcon(), true);
    nsButton = makeButton(*this, QStringLiteral("nsMC"), 2 * step, racetrackIcon(), false);

    auto* blink = new FrameArt(2);
    blink->setMouseEnabled(false);
    blink->setVisible(false);
    repeatButton->addChild(QStringLiteral("blink"), blink);

    // The three labelled buttons show text instead of an icon. The lookup is not tested for null
    // because `makeButton` adds an icon to every button.
    for (Clip* control : {repeatButton, doubleButton, undoButton}) {
        control->child<Clip>(QStringLiteral("icon"))->setVisible(false);
    }
    doubleButton->setVisible(false);
    showPartFrame(*nsButton, "icon", "off");
    // No button takes a tap until one of the enable methods opens it.
    for (Clip* control : {repeatButton, doubleButton, undoButton, nsButton}) {
        control->setMouseEnabled(false);
    }

    repeatButton->onTap = [this](Clip&) { repeatTapped(); };
    doubleButton->onTap = [this](Clip&) { doubleTapped(); };
    undoButton->onTap = [this](Clip&) { undoTapped(); };
    // Unlike the other three taps, this one is not checked against the game state; the mouse flag
    // alone decides.
    nsButton->onTap = [this](Clip&) { dispatchEvent(events::kShowHideNeighbourSpecialBets); };
}

// The step is 96 + 6 = 102, which puts the buttons at x 0, 102 and 204. Double keeps the same
// place as repeat, since `repeatTapped` swaps them.
void MobileBettingOptions::arrangeInRow() {
    const double step = kButtonWidth + kButtonGap;
    const std::pair<Clip*, double> places[] = {
        {repeatButton, 0}, {doubleButton, 0}, {undoButton, step}, {nsButton, 2 * step}};
    for (const auto& [control, x] : places) {
        control->setPos(x, 0);
    }
}

void MobileBettingOptions::initialize() {
    setLabel(*repeatButton, "rebet");
    setLabel(*doubleButton, "doublebet");
    setLabel(*undoButton, "undo");
    // Must follow the labels, whose "buttonTxt" colour it replaces with the disabled one.
    disableBettingOptions();
    // The blink graphic covers the repeat background, frame 1 lit and frame 2 dark.
    if (auto* blink = repeatButton->child<FrameArt>(QStringLiteral("blink"))) {
        blink->setFrameParts(1, {{buttonOutline(), QBrush(QColor(255, 255, 255, 90)), QPen(Qt::NoPen)}});
        blink->setFrameParts(2, {});
    }
}

void MobileBettingOptions::checkForRepeatAndDouble(double lastBetAmount) {
    // Stored even when repeat stays closed. The neighbour button opens in both cases, and undo is
    // not touched.
    lastBetTotal = lastBetAmount;
    if (BettingOptionsRules::repeatOpens(lastBetTotal, BettingOptionsRules::currentRepeatFunds(), GameState::state())) {
        enableRepeatAndDouble();
    } else {
        disableRepeatAndDouble();
    }
    enableNS();
}

void MobileBettingOptions::enableRepeatAndDouble() {
    showRepeat();
    setOpen(*repeatButton, true, "buttonRolloverTxt");
    // Double is opened while still hidden, so that it can take taps as soon as `repeatTapped`
    // shows it.
    if (BettingOptionsRules::doubleWithinTableMax(lastBetTotal, GlobalConfig::TABLE_MAX)) {
        setOpen(*doubleButton, true, "buttonRolloverTxt");
    } else {
        colourLabel(*doubleButton, "buttonRolloverTxt");
    }
    setGrey(*repeatButton, false);
    setGrey(*doubleButton, false);
}

void MobileBettingOptions::disableRepeatAndDouble() {
    setOpen(*repeatButton, false, "buttonDisabledTxt");
    setOpen(*doubleButton, false, "buttonDisabledTxt");
    // Brings repeat back when double was showing, so the place is not left with a closed double
    // button.
    showRepeat();
    if (auto* blink = repeatButton->child<Clip>(QStringLiteral("blink"))) {
        blink->setVisible(false);
        blink->gotoAndStop(1);
    }
    setGrey(*repeatButton, true);
    setGrey(*doubleButton, true);
}

void MobileBettingOptions::enableUndo() {
    setOpen(*undoButton, true, "buttonRolloverTxt");
    setGrey(*undoButton, false);
}

void MobileBettingOptions::disableUndo() {
    setOpen(*undoButton, false, "buttonDisabledTxt");
    setGrey(*undoButton, true);
}

void MobileBettingOptions::enableNS() {
    // Only the mouse flag and the filter change here, not the background frame, so the grey filter
    // alone shows that this button is closed.
    nsButton->setMouseEnabled(true);
    setGrey(*nsButton, false);
}

void MobileBettingOptions::disableNS() {
    nsButton->setMouseEnabled(false);
    setGrey(*nsButton, true);
}

void MobileBettingOptions::disableBettingOptions() {
    disableRepeatAndDouble();
    disableUndo();
    disableNS();
}

// There is no separate flag: any change of the button's mouse setting changes the answer.
bool MobileBettingOptions::open(const Clip& control) {
    return control.mouseEnabled();
}

// Compares the whole matrix with the grey one. A control without an effect, or with one of another
// type, counts as not greyed.
bool MobileBettingOptions::greyed(const Clip& control) {
    const auto* filter = dynamic_cast<const ColorMatrixFilter*>(control.graphicsEffect());
    return filter != nullptr && filter->matrix() == BettingOptionsRules::kGreyFilter;
}

std::string MobileBettingOptions::labelText(const Clip& control) {
    const TextField* label = labelOf(control);
    return label != nullptr ? label->text().toStdString() : std::string();
}

std::string MobileBettingOptions::fullLabelText(const Clip& control) {
    const TextField* label = labelOf(control);
    // A label that has not been through `setLabel` lacks the property, and the invalid QVariant
    // turns into an empty string.
    return label != nullptr ? label->property(kFullTextProperty).toString().toStdString() : std::string();
}

void MobileBettingOptions::repeatTapped() {
    if (!BettingOptionsRules::tapsAct(GameState::state())) {
        return;
    }
    dispatchEvent(events::kRepeat);
    // The balance is read after the event was raised, so a listener that has already changed it is
    // taken into account. The total is still the one from the last `checkForRepeatAndDouble`.
    if (BettingOptionsRules::doubleFollowsRepeat(lastBetTotal, BettingOptionsRules::currentBalance(),
                                                 GlobalConfig::TABLE_MAX)) {
        // Only visibility is swapped; whether double accepts the tap was settled in
        // `enableRepeatAndDouble`.
        repeatButton->setVisible(false);
        doubleButton->setVisible(true);
    } else {
        showRepeat();
        disableRepeatAndDouble();
    }
}

// After one double both buttons are closed, and they stay so until the owner enables them again.
void MobileBettingOptions::doubleTapped() {
    if (!BettingOptionsRules::tapsAct(GameState::state())) {
        return;
    }
    dispatchEvent(events::kDoubleBet);
    showRepeat();
    disableRepeatAndDouble();
}

void MobileBettingOptions::undoTapped() {
    if (!BettingOptionsRules::tapsAct(GameState::state())) {
        return;
    }
    dispatchEvent(events::kUndo);
    // Undo takes back an offered double by showing repeat again. No button is closed, so undo can
    // be tapped repeatedly.
    showRepeat();
}

void MobileBettingOptions::showRepeat() {
    doubleButton->setVisible(false);
    repeatButton->setVisible(true);
}

// Does not touch the grey filter; callers pair it with `setGrey`.
void MobileBettingOptions::setOpen(Clip& control, bool on, const char* labelColour) {
    control.setMouseEnabled(on);
    showPartFrame(control, "bg", on ? "on" : "disable");
    colourLabel(control, labelColour);
}

void MobileBettingOptions::setGrey(Clip& control, bool on) {
    if (auto* filter = dynamic_cast<ColorMatrixFilter*>(control.graphicsEffect())) {
        // The identity matrix leaves colours as they are, so the filter can stay attached and be
        // switched again later.
        filter->setMatrix(on ? BettingOptionsRules::kGreyFilter : kIdentityColorMatrix);
    }
}

}  // namespace roulette

/*
 * Runs the betting table: lays spots, chip holders, racetrack and controls over the art and keeps
 * the total, the balance left after stakes and the undo order in step with the chips. setForMobile
 * belongs before initialize, which builds from the frame shown; assignDataToBetSpots and
 * setupBettingLimits then fill the spots that exist. A tapped BetSpot calls back for the balance,
 * bonus and limit checks, and its SendChip event goes out again as a clone event for the other
 * view. getBetsBatchString drops stakes below their minimum, and calculateWinnings settles the
 * spots and starts the delay that ends in settlementEnded.
 */
#include "games/BetSpots.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetBatch.h"
#include "games/BetSpot.h"
#include "games/BetTableArt.h"
#include "games/BettingRules.h"
#include "games/BlinkMarker.h"
#include "games/CalledBetsBar.h"
#include "games/FrameArt.h"
#include "games/GameState.h"
#include "games/MobileChips.h"
#include "games/RacetrackArt.h"
#include "games/TableControls.h"
#include "games/TableGeometry.h"
#include "games/TableLabels.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "stores/Balance.h"
#include "stores/TableConfig.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotData.h"
#include "tables/BetSpotHighlights.h"
#include "ui/Language.h"
#include "ui/ToolTip.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/Features.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace roulette {
namespace {

// Stacking inside the table: art, spots, chip holders, win marker, racetrack, controls, tip.
constexpr double kSpotZ = 1;
constexpr double kHolderZ = 2;
constexpr double kMarkerZ = 3;
constexpr double kRacetrackZ = 4;
constexpr double kControlZ = 5;
constexpr double kTipZ = 6;
// The called bets' buttons: right of the zoomed layout and below the docked betting options;
// above the main table's row of controls.
constexpr double kCalledBetsGap = 12;
constexpr double kCalledBetsTop = 160;
constexpr double kCalledBetsAbove = 50 + CalledBetsBar::kButtonHeight + 8;
// The zoomed view's markers sit smaller beside the zero head, a little below the table's top.
constexpr double kZoomedMarkerScale = 0.8;
constexpr double kZoomedMarkerInset = 16;

std::string upper(std::string text) {
    // Taking each character as unsigned char matters: std::toupper is undefined for negative
    // values, which bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Index 7 gives "bs7". The name is the key by which cloneChip finds the matching spot, so both
// views have to build it the same way.
QString spotName(int index) {
    return QStringLiteral("bs%1").arg(index);
}

// Side 1 around the origin: the transform copied from the placeholder stretches the art to the
// size of the place.
QPainterPath unitSquare() {
    QPainterPath path;
    path.addRect(-0.5, -0.5, 1, 1);
    return path;
}

void light(BetSpot* target, bool on) {
    if (target == nullptr)
        return;
    if (on)
        target->highlight();
    else
        target->hideHighlight();
}

// Marks the chips of one called bet, on the view that places it and in its clones on the
// other view. Unique in the process, so that two bets never run together on either view.
struct PlacementGroup {
    // 0 stands for a chip tapped on its own, outside any group.
    std::uint64_t id = 0;
};

// Counting up before returning makes the first id 1, which keeps 0 free for single taps.
std::uint64_t nextPlacementGroup() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

BetSpots::BetSpots(Platform& services) : platform(services) {
    tableArt = addChild(QStringLiteral("art"), new BetTableArt());
    tableArt->gotoAndStop(1);

    auto* ring = new ShapeClip();
    QPainterPath circle;
    circle.addEllipse(QPointF(0, 0), 22, 22);
    ring->addPath(circle, QBrush(Qt::NoBrush), QPen(QColor(0xff, 0xe0, 0x40), 4));
    marker = addChild(QStringLiteral("winMarker"), ring);
    marker->setZValue(kMarkerZ);
    marker->setMouseEnabled(false);
    marker->setVisible(false);

    auto addControl = [this](const QString& name, Clip* control) {
        addChild(name, control);
        control->setZValue(kControlZ);
    };
    addControl(QStringLiteral("placeBetsBlink"), new BlinkMarker(QStringLiteral("PLACE YOUR BETS"), 22));
    addControl(QStringLiteral("gameProgressBlink"), new BlinkMarker(QStringLiteral("GAME IN PROGRESS"), 18));
    // Until the game cycle says otherwise, a game is in progress and no bets are asked for.
    placeBetsBlink()->setVisible(false);
    gameProgressBlink()->play();
    addControl(QStringLiteral("panelArrowbtn"), TableControls::panelArrow());
    addControl(QStringLiteral("logout"), TableControls::button(QStringLiteral("LOGOUT"), 90, 30));
    addControl(QStringLiteral("trvBtn"), TableControls::button(QStringLiteral("SITE"), 70, 30));
    layoutControls();

    acceptedBets = 0;
    rejectedBets = 0;
    addEventListener(
        events::kSendChip,
        [this](const EventParams& event) {
            // The clone carries the spot and chip value as they came. During a called bet the
            // group mark is added behind them, so the other view can undo the same chips together.
            EventParams clone(events::kCloneChipEvent, event.arg);
            if (placingGroup != 0)
                clone.arg.emplace_back(PlacementGroup{placingGroup});
            dispatchEvent(clone);
        },
        lifetime.token());
}

BetSpots::~BetSpots() = default;

// Places the controls for the art's current frame, so it has to run again after a frame change, as
// setForMobile does. Frame 2 is the zoomed layout; otherwise the controls form a row above the
// layout.
void BetSpots::layoutControls() {
    const QRectF layout = TableGeometry::layoutRect(tableArt->currentFrame());
    if (tableArt->currentFrame() == 2) {
        panelArrowbtn()->setPos(12, 6);
        // Beside the zero head, clear of the status panel that comes down over the top.
        const QRectF beside(layout.left(), layout.top(), TableGeometry::kFrame2CellWidth * 2,
                            TableGeometry::kFrame2CellHeight);
        for (Clip* blink : {placeBetsBlink(), gameProgressBlink()}) {
            blink->setScale(kZoomedMarkerScale);
            blink->setPos(beside.center().x(), beside.top() + kZoomedMarkerInset);
        }
        logout()->setPos(80, 17);
        trvBtn()->setPos(180, 17);
    } else {
        const double top = layout.top() - 50;
        // The arrow ends above the cloth's rim.
        panelArrowbtn()->setPos(layout.right() - 56, top - 8);
        placeBetsBlink()->setPos(384, top + 6);
        gameProgressBlink()->setPos(384, top + 6);
        logout()->setPos(layout.left(), top + 5);
        trvBtn()->setPos(layout.left() + 100, top + 5);
    }
}

// Builds the interactive parts from the frame the art shows at this moment. Spots come first, then
// a chip holder for each of them, since the holder loop walks the finished map. Limits, payouts
// and the chip selector are not set here.
void BetSpots::initialize() {
    // The language document is in by now; the marker says what the status panel says.
    const std::string placeBetsText = Language::getInstance().getProperty("placebets");
    if (!placeBetsText.empty()) {
        child<BlinkMarker>(QStringLiteral("placeBetsBlink"))->setText(QString::fromStdString(placeBetsText));
    }
    child<BlinkMarker>(QStringLiteral("gameProgressBlink"))->setText(TableLabels::text("tablegameinprogress"));
    TableControls::setLabel(*child<Clip>(QStringLiteral("logout")), TableLabels::text("tablelogout"));
    TableControls::setLabel(*child<Clip>(QStringLiteral("trvBtn")), TableLabels::text("tablesite"));
    tableArt->writeLabels();
    // The racetrack of the frame shown comes out of the art so that it can lie over the stacks.
    panel = tableArt->neighbourBetsMC();
    if (panel != nullptr) {
        addChild(QStringLiteral("neighbourBetsMC"), panel);
        panel->setZValue(kRacetrackZ);
        panel->setVisible(false);
        for (int k = 0; k < BetSpotHighlights::kRacetrackAreas; ++k) {
            Clip* area = panel->area(k);
            // The areas start unlit at opacity 0; lightRacetrack raises them to 1 while the
            // pointer is over a bet that includes them.
            area->setOpacity(0);
            area->setMouseChildren(false);
            area->onPointerOver = [this, k](Clip&) { racetrackOver(k); };
            area->onPointerOut = [this, k](Clip&) { racetrackOut(k); };
            area->onPointerUp = [this, k](Clip&) { placeRacetrackBet(k); };
        }
        panel->child<Clip>(QStringLiteral("bg"))->setMouseEnabled(true);
    }
    if (panel != nullptr && calledBets == nullptr && Features::enabled(Feature::CalledBets)) {
        // Clear of every spot and of the racetrack: in the free column right of the zoomed
        // layout, below the docked betting options; above the main table's controls.
        const int shown = tableArt->currentFrame();
        const QRectF layout = TableGeometry::layoutRect(shown);
        // The button form wins over the frame: Panel if the racetrack is shown as buttons, else a
        // row on frame 1 and a column on the zoomed frame. Panel gets no position here.
        const CalledBetsBar::Layout form = racetrackAsButtons ? CalledBetsBar::Layout::Panel
                                           : shown == 1       ? CalledBetsBar::Layout::Across
                                                              : CalledBetsBar::Layout::Down;
        calledBets = addChild(QStringLiteral("specialBets"), new CalledBetsBar(form, layout.width()));
        calledBets->setZValue(kRacetrackZ);
        calledBets->setVisible(false);
        calledBets->onSector = [this](int area) { placeRacetrackBet(area); };
        // The shell lays the panel over the table; the column and the row have their places here.
        if (form == CalledBetsBar::Layout::Down)
            calledBets->setPos(layout.right() + kCalledBetsGap, kCalledBetsTop);
        else if (form == CalledBetsBar::Layout::Across)
            calledBets->setPos(layout.left(), layout.top() - kCalledBetsAbove);
        calledBets->onBet = [this](const std::vector<int>& bet) { placeCalledBet(bet); };
        // The result can be dropped because a count out of range changes nothing and the bar goes
        // on showing the old one.
        calledBets->onCount = [this](int count) { (void)neighbourCount(count); };
        calledBets->showCount(neighbours);
    }

    for (int index : BetSpotCatalogue::spotIndices()) {
        // An index without a place in the current art gets no spot, and one that already has a
        // spot is not built twice.
        Clip* place = tableArt->placeholder(index);
        if (place == nullptr || spots.count(index) > 0)
            continue;
        FrameArt* art = TableControls::spotArt(unitSquare());
        auto* spot = addChild(spotName(index), new BetSpot(*this, art));
        spot->setPos(place->pos());
        spot->setTransform(place->transform());
        spot->setRotation(place->rotation());
        spot->setZValue(kSpotZ);
        if (index == 2) {
            // The zero spot takes the shape of the zero head.
            if (ShapeClip* mask = tableArt->zeroMaskMC()) {
                // mapFromItem turns the head's outline into the spot's own coordinates, so the
                // position, transform and rotation above must be set first; otherwise the shape
                // would be computed for the wrong place.
                const QPainterPath head = spot->mapFromItem(mask, mask->shape());
                TableControls::drawSpotArt(*art, head);
            }
        }
        art->gotoAndStop(1);
        spots[index] = spot;
        spotsByName[spot->name()] = spot;
    }
    for (const auto& [index, spot] : spots) {
        auto* holder = addChild(QStringLiteral("chip%1").arg(index), new Clip());
        holder->setZValue(kHolderZ);
        // Holders lie above the spots, so they must let the pointer through, or a stack would
        // block further taps on its own spot.
        holder->setMouseEnabled(false);
        holder->setMouseChildren(false);
        holders[index] = holder;
    }
    if (tooltip == nullptr) {
        tooltip = addChild(QStringLiteral("tooltip"), new ToolTip(platform.frames));
        tooltip->setZValue(kTipZ);
    }
}

void BetSpots::setForMobile() {
    tableArt->gotoAndStop(2);
    layoutControls();
}

// Moves the table's pieces to the zoomed look: frame 2 of the spot art, and holders enlarged to
// 1.2 and centred on their spots. The win marker copies its holder's position, so it has to follow
// after the holders have moved.
void BetSpots::switchView() {
    for (const auto& [index, spot] : spots) {
        if (Clip* art = spot->target())
            art->gotoAndStop(2);
        Clip* holder = holders[index];
        holder->setScale(1.2);
        holder->setPos(spot->bounds().center());
    }
    if (winningSpot > 0) {
        if (Clip* holder = chipHolder(winningSpot))
            marker->setPos(holder->pos());
    }
}

// Needs the spots and holders from initialize. A code without a spot is skipped, and a spot
// without a code keeps a null holder and so refuses chips. The chip selector is handed over as it
// stands now, so it must be set on the table beforehand.
void BetSpots::assignDataToBetSpots(const pugi::xml_node& document) {
    const BetSpotData data = BetSpotData::parse(document);
    if (data.active()) {
        for (const auto& code : data.betcodes) {
            BetSpot* target = spot(code.id);
            if (target == nullptr)
                continue;
            target->chipsMC(chips);
            target->chipMC(chipHolder(code.id));
            target->id(code.id);
            target->payout(code.payout);
            target->desc(code.name);
            target->winners(code.winners);
        }
    }
    if (panel != nullptr) {
        for (int n = 1; n <= 3; ++n) {
            // Reads the texts "neighbourbets1" to "neighbourbets3" for the three sector labels.
            const std::string text = Language::getInstance().getProperty("neighbourbets" + std::to_string(n));
            panel->sectorLabel(n)->setText(QString::fromStdString(upper(text)));
        }
    }
}

void BetSpots::setupBettingLimits(double tableMin, double tableMax) {
    minLimit = tableMin;
    maxLimit = tableMax;
    const TableConfig& config = TableConfig::getInstance();
    for (const auto& [index, spot] : spots) {
        const auto keys = BettingRules::limitKeys(index);
        // Spots for which the rules name no configuration keys keep the minimum and maximum they
        // had.
        if (!keys)
            continue;
        spot->min(config.getPropertyAsNumber(keys->first));
        spot->max(config.getPropertyAsNumber(keys->second));
    }
}

void BetSpots::enableBetting() {
    betting = true;
    for (const auto& [index, spot] : spots)
        spot->enable();
    dispatchEvent(events::kEnableBettingEvent);
}

// Besides the spots, this closes the tip and the racetrack, so neither stays open over a table
// that takes no bets. The event goes out last, when all of that is done.
void BetSpots::disableBetting() {
    betting = false;
    for (const auto& [index, spot] : spots)
        spot->disable();
    hideTip();
    disableNSBets();
    dispatchEvent(events::kDisableBettingEvent);
}

void BetSpots::clearTable() {
    // The spots must be emptied before updateBets, which computes the total and the remaining
    // balance from their stakes.
    undoAll();
    updateBets();
    marker->setVisible(false);
    dispatchEvent(events::kClearTableEvent);
}

void BetSpots::repeat() {
    repeatFlag = true;
    doubleFlag = false;
    // The rebuilt stakes were not tapped chip by chip. With the order empty, undo falls through to
    // its flag branch and takes the whole repeated bet back at once.
    clearPlacedOrder();
    for (const auto& [index, spot] : spots)
        spot->repeat();
    updateBets();
    dispatchEvent(events::kRepeatEvent);
}

void BetSpots::doubleBet() {
    doubleFlag = true;
    repeatFlag = false;
    // Tests twice the present total before any spot is touched, so a refusal leaves the table
    // unchanged. With a limit of 50, a total of 25 passes and one of 30 does not. Both sides are
    // corrected so that rounding noise cannot decide a tie.
    if (Utils::floatCorrection(getTotalBet() * 2) <= Utils::floatCorrection(maxLimit)) {
        clearPlacedOrder();
        for (const auto& [index, spot] : spots)
            spot->doubleBet();
        updateBets();
    } else {
        const std::string text = Utils::replace(Language::getInstance().getProperty("maxtablebetis"), "#bet#",
                                                Utils::shortestDecimal(maxLimit));
        // The message concerns the whole table, so it is anchored at the fixed holder 44 and not
        // at a tapped spot.
        showTip(text, chipHolder(44), 44);
        Config::log("DOUBLE PRESSED - BUT CROSSING TABLE LIMIT");
    }
    dispatchEvent(events::kDoubleBetEvent);
}

void BetSpots::undo() {
    if (!placedOrder.empty()) {
        // A called bet's chips go together; a single tap's alone.
        const std::uint64_t group = placedGroups.back();
        // Takes chips from the end until the group changes. With groups 0, 7, 7, 7 the first undo
        // removes the three chips marked 7 and the next one the single chip. The test on 0 stops
        // neighbouring single taps from being taken as one group.
        do {
            placedOrder.back()->undo();
            placedOrder.pop_back();
            placedGroups.pop_back();
        } while (group != 0 && !placedGroups.empty() && placedGroups.back() == group);
    } else if (repeatFlag || doubleFlag) {
        // Reached once no tapped chips are left in the order. Chips added after a repeat are
        // therefore undone first, and then the repeated or doubled bet goes as a whole.
        undoAll();
        repeatFlag = false;
        doubleFlag = false;
    }
    updateBets();
    dispatchEvent(events::kUndoEvent);
}

void BetSpots::undoAll() {
    for (const auto& [index, spot] : spots)
        spot->clean();
}

// Brings everything derived from the stakes up to date: covered numbers, total and remaining
// balance. With a balance of 100 and stakes of 30, currentBalance becomes 70. That figure is
// written after the event has been dispatched.
void BetSpots::updateBets() {
    markCoveredNumbers();
    const double stake = refreshTotalBet();
    dispatchEvent(EventParams(events::kUpdateBet, {stake}));
    currentBalance = Utils::toNumber(Balance::getInstance().getProperty("balance")) - stake;
}

void BetSpots::markCoveredNumbers() {
    if (panel == nullptr)
        return;
    // The inside bets lie under the racetrack; the outside ones beside it stay in sight.
    std::set<int> covered;
    for (const auto& [index, spot] : spots) {
        if (spot->chipAmount() > 0 && !BetSpotCatalogue::isOutside(index)) {
            const std::vector<int>& numbers = BetSpotCatalogue::numbers(index);
            covered.insert(numbers.begin(), numbers.end());
        }
    }
    panel->markNumbers(covered);
}

double BetSpots::getTotalBet() const {
    double sum = 0;
    // Corrects every partial sum, not just the final one, so that rounding errors of decimal
    // stakes have no chance to add up over many spots.
    for (const auto& [index, spot] : spots)
        sum = Utils::floatCorrection(sum + Utils::floatCorrection(spot->chipAmount()));
    return sum;
}

double BetSpots::refreshTotalBet() {
    total = getTotalBet();
    return total;
}

double BetSpots::getLastBetAmount() const {
    double sum = 0;
    for (const auto& [index, spot] : spots) {
        if (spot->lastbet() > 0)
            sum = Utils::floatCorrection(sum + spot->lastbet());
    }
    return sum;
}

void BetSpots::clearAllLastBets() {
    for (const auto& [index, spot] : spots)
        spot->lastbet(0);
    dispatchEvent(events::kClearAllLastBetsEvent);
}

// Closing works at any time, while opening needs betting to be on.
void BetSpots::showHideNeighbourSpecialBets() {
    if (racetrackShown)
        disableNSBets();
    else if (betting)
        enableNSBets();
}

void BetSpots::enableNSBets() {
    if (panel == nullptr)
        return;
    racetrackShown = true;
    // Where the panel replaces the ring, the ring stays hidden, but racetrackShown is still true
    // and the called bets appear, so the toggle behaves the same in both forms.
    panel->setVisible(!panelInsteadOfRing());
    if (calledBets != nullptr)
        calledBets->setVisible(true);
    if (onRacetrackShown)
        onRacetrackShown(true);
}

void BetSpots::disableNSBets() {
    racetrackShown = false;
    if (panel != nullptr)
        panel->setVisible(false);
    if (calledBets != nullptr)
        calledBets->setVisible(false);
    // Called even if nothing was open, for instance from disableBetting, so the listener has to
    // cope with a repeated false.
    if (onRacetrackShown)
        onRacetrackShown(false);
}

// Repeats a tap from the other view on this view's spot of the same name. The chip goes through
// this table's own checks, so it can be refused here. Events without a usable spot, or with a name
// unknown here, are ignored.
void BetSpots::cloneChip(const EventParams& event) {
    if (event.arg.empty())
        return;
    // any_cast matches the exact type: the first argument must have been stored as a plain BetSpot
    // pointer, otherwise this yields null.
    const auto* source = std::any_cast<BetSpot*>(&event.arg.front());
    if (source == nullptr || *source == nullptr)
        return;
    // Both views name a spot alike.
    const auto named = spotsByName.find((*source)->name());
    if (named == spotsByName.end())
        return;
    BetSpot* own = named->second;
    const PlacementGroup* group = nullptr;
    const TappedChip* tapped = nullptr;
    // The remaining arguments are recognised by type, so their order does not matter and either
    // may be absent.
    for (std::size_t k = 1; k < event.arg.size(); ++k) {
        if (const auto* mark = std::any_cast<PlacementGroup>(&event.arg[k]))
            group = mark;
        if (const auto* chip = std::any_cast<TappedChip>(&event.arg[k]))
            tapped = chip;
    }
    // The previous group is kept and put back, since a clone may arrive while a called bet is
    // being placed on this table; resetting to 0 would split the rest of that bet into single
    // chips.
    const std::uint64_t outer = placingGroup;
    placingGroup = group != nullptr ? group->id : 0;
    if (tapped != nullptr)
        own->placeChip(tapped->value);
    else
        own->placeChip();
    placingGroup = outer;
}

// Places one selected chip on each listed spot under a fresh group number, which updateChipsArray
// stores for undo and the SendChip listener passes on. A refused chip does not stop the others. An
// index listed twice gets two chips.
void BetSpots::placeCalledBet(const std::vector<int>& spotIndices) {
    if (!betting)
        return;
    placingGroup = nextPlacementGroup();
    for (int index : spotIndices) {
        if (BetSpot* target = spot(index))
            target->placeChip();
    }
    placingGroup = 0;
}

// Both ends of the range are allowed. A count outside it returns false and leaves the old one in
// force.
bool BetSpots::neighbourCount(int count) {
    if (count < CalledBets::kMinNeighbours || count > CalledBets::kMaxNeighbours)
        return false;
    neighbours = count;
    if (calledBets != nullptr)
        calledBets->showCount(count);
    return true;
}

// Has a side effect beyond returning the text: stakes below their minimum are removed from the
// table. With a minimum of 5, a stake of 2 is rejected, its spot emptied and the total lowered, so
// the figures shown afterwards match what the text contains.
std::string BetSpots::getBetsBatchString() {
    // Counts belong to one batch: a game that ended without settlement must not leave its
    // rejections in the next game's report.
    acceptedBets = 0;
    rejectedBets = 0;
    std::vector<BetBatch::Entry> entries;
    for (const auto& [index, spot] : spots)
        entries.push_back({index, spot->chipAmount(), spot->min()});
    const BetBatch::Result batch = BetBatch::build(std::move(entries));
    for (int index : batch.rejected) {
        spots[index]->clean();
        updateBets();
        ++rejectedBets;
    }
    acceptedBets += static_cast<int>(batch.accepted.size());
    return batch.text;
}

// Settles the spots and returns the sum at once, while ShowWinnings and EndGame follow after the
// delay. A result without a straight-up spot returns 0 and leaves the table as it was, without
// starting the timer.
double BetSpots::calculateWinnings(int number) {
    const auto straight = BetSpotCatalogue::straightIndex(number);
    if (!straight) {
        Debug::log("BetSpots: no settlement for result " + std::to_string(number));
        return 0;
    }
    // Chips of a settled game can no longer be undone one by one.
    clearPlacedOrder();
    double sum = 0;
    winningSpot = *straight;
    marker->setVisible(true);
    marker->setZValue(kMarkerZ);
    addChild(QStringLiteral("winMarker"), marker);
    if (Clip* holder = chipHolder(winningSpot))
        marker->setPos(holder->pos());
    for (const auto& [index, spot] : spots) {
        // settle has to come before clean: it records the stake as the last bet, which clean keeps
        // and repeat and double later build on. Winners keep their stack, now showing the
        // winnings.
        if (spot->settle(number)) {
            sum = Utils::floatCorrection(sum + spot->winnings());
        } else {
            spot->setOpacity(0);
            spot->clean();
        }
    }
    markCoveredNumbers();
    // Replaces the timer of an earlier settlement, with a single run of kSettlementDelayMs.
    settlementTimer = std::make_unique<Timer>(platform.scheduler, Milliseconds(kSettlementDelayMs), 1);
    settlementTimer->onTimer = [this] { settlementEnded(); };
    settlementTimer->start();
    winAmount = sum;
    return winAmount;
}

// Cuts the delay short. Once the timer has stopped this does nothing, so the closing events are
// not sent a second time.
void BetSpots::finishSettlement() {
    if (settlementTimer && settlementTimer->running())
        settlementEnded();
}

void BetSpots::settlementEnded() {
    acceptedBets = 0;
    rejectedBets = 0;
    // Stopped before the events go out, so that a listener calling finishSettlement finds no
    // running timer and does not start this again.
    settlementTimer->stop();
    dispatchEvent(events::kShowWinnings);
    dispatchEvent(events::kEndGame);
}

void BetSpots::highlight(const std::string& name) {
    lightNames(name, true);
}

void BetSpots::hideHighlights(const std::string& name) {
    lightNames(name, false);
}

// The catalogue is searched in upper case and may map one name to many spots. With no entry, or an
// empty one, the single child of that name is lit, looked up in its original spelling.
void BetSpots::lightNames(const std::string& name, bool on) {
    const auto* entry = BetSpotHighlights::find(upper(name));
    if (entry != nullptr && !entry->empty()) {
        for (int element : *entry)
            light(spot(element), on);
    } else {
        light(child<BetSpot>(QString::fromStdString(name)), on);
    }
}

void BetSpots::showTip(const std::string& text, Clip* anchor, int, bool fade) {
    if (tooltip != nullptr && anchor != nullptr) {
        // The holder is drawn around its origin: centre the tip on it, 18 left, and 18 above it.
        const QRectF holder = anchor->bounds();
        // The offsets add half the holder's size to the fixed 18: a holder 40 wide and 30 high
        // gives -38 and 33.
        tooltip->showTip(QString::fromStdString(text), *anchor, QStringLiteral("top"), QStringLiteral("center"),
                         -18 - holder.width() / 2, 18 + holder.height() / 2, 0, fade);
    }
    // Sent even when no tip could be drawn here, so a message still reaches listeners if the spot
    // has no holder.
    dispatchEvent(EventParams(events::kMobileTip, {text}));
}

void BetSpots::hideTip() {
    if (tooltip != nullptr)
        tooltip->hideTip();
}

void BetSpots::updateTip(const std::string& text) {
    if (tooltip != nullptr)
        tooltip->updateTip(QString::fromStdString(text));
}

// The session balance still includes the stakes on the table, so they are subtracted here: 50 with
// 45 staked does not cover a chip of 10. The ordinary balance already had them taken off in
// updateBets.
bool BetSpots::balanceCheck(double chip) {
    if (GlobalConfig::AAMS) {
        const double session = Utils::toNumber(Balance::getInstance().getProperty("session_balance"));
        return BettingRules::fundsCover(chip, session - getTotalBet());
    }
    return BettingRules::fundsCover(chip, balance());
}

bool BetSpots::bonusCheck(const BetSpot& target) {
    const double bonus = Utils::toNumber(Balance::getInstance().getProperty("bonus_balance"));
    const bool lowRisk = TableConfig::getInstance().getPropertyAsNumber("low_risk") == 1;
    // Written as a negation so that a balance that is not a number counts as no bonus. The
    // low-risk rule applies if there is a bonus or the table itself is set to low risk.
    if (!(bonus > 0) && !lowRisk)
        return true;
    const int index = spotIndexOf(target);
    return BettingRules::lowRiskAllows(index, [this](int i) {
        const BetSpot* other = spot(i);
        return other != nullptr && other->stakeState().hasStake();
    });
}

bool BetSpots::limitsCheck(int, double chip) {
    return BettingRules::withinTableMaximum(getTotalBet(), chip, maxLimit);
}

// Both lists grow and shrink together; undo relies on entry k of one belonging to entry k of the
// other.
void BetSpots::updateChipsArray(BetSpot& target) {
    placedOrder.push_back(&target);
    placedGroups.push_back(placingGroup);
}

void BetSpots::clearPlacedOrder() {
    placedOrder.clear();
    placedGroups.clear();
}

void BetSpots::bringToTop(Clip* holder, int) {
    if (holder == nullptr)
        return;
    // Re-adding a child puts it on top of its siblings of the same level.
    addChild(holder->name(), holder);
}

double BetSpots::balance() const {
    return Utils::floatCorrection(currentBalance);
}

// Before the bets are sent, an incoming balance does not yet reflect the stakes, so they come off
// here; from SENDING_BETS on it is taken as it is. With stakes of 30, an incoming 100 becomes 70
// before and stays 100 after.
void BetSpots::balance(double value) {
    if (GameState::state() < GameState::SENDING_BETS)
        currentBalance = value - refreshTotalBet();
    else
        currentBalance = value;
}

// Compares addresses and not id(), which comes from the bet-spot document. Returns 0 for a spot
// that is not on this table.
int BetSpots::spotIndexOf(const BetSpot& target) const {
    for (const auto& [index, candidate] : spots) {
        if (candidate == &target)
            return index;
    }
    return 0;
}

double BetSpots::stackChipDiameter() const {
    return TableGeometry::stackChipDiameter(tableArt->currentFrame());
}

// Uses find because operator[] would insert a null spot for an unknown index, which the loops over
// the map would then dereference.
BetSpot* BetSpots::spot(int index) const {
    const auto found = spots.find(index);
    return found == spots.end() ? nullptr : found->second;
}

Clip* BetSpots::chipHolder(int index) const {
    const auto found = holders.find(index);
    return found == holders.end() ? nullptr : found->second;
}

Clip* BetSpots::racetrack() const {
    return panel;
}

Clip* BetSpots::winMarker() const {
    return marker;
}

Clip* BetSpots::placeBetsBlink() const {
    return child<Clip>(QStringLiteral("placeBetsBlink"));
}

Clip* BetSpots::gameProgressBlink() const {
    return child<Clip>(QStringLiteral("gameProgressBlink"));
}

Clip* BetSpots::panelArrowbtn() const {
    return child<Clip>(QStringLiteral("panelArrowbtn"));
}

Clip* BetSpots::logout() const {
    return child<Clip>(QStringLiteral("logout"));
}

Clip* BetSpots::trvBtn() const {
    return child<Clip>(QStringLiteral("trvBtn"));
}

void BetSpots::racetrackOver(int area) {
    lightRacetrack(area, true);
}

void BetSpots::racetrackOut(int area) {
    lightRacetrack(area, false);
}

void BetSpots::lightRacetrack(int area, bool on) {
    // One index serves both the layout spot and the racetrack area; whichever of the two does not
    // exist is passed over.
    for (int element : racetrackSpots(area)) {
        light(spot(element), on);
        if (Clip* shape = panel != nullptr ? panel->area(element) : nullptr)
            shape->setOpacity(on ? 1 : 0);
    }
}

// Empty for an area that is not a single number, and for the default count. In both cases the
// caller falls back on the fixed "NB" entry of the highlight catalogue.
std::optional<std::vector<int>> BetSpots::chosenNeighbours(int area) const {
    const auto number = BetSpotCatalogue::numberOfStraight(area);
    if (!number || neighbours == CalledBets::kDefaultNeighbours)
        return std::nullopt;
    return CalledBets::neighbours(*number, neighbours);
}

std::vector<int> BetSpots::racetrackSpots(int area) const {
    if (auto chosen = chosenNeighbours(area))
        return *std::move(chosen);
    const auto* entry = BetSpotHighlights::find("NB" + std::to_string(area));
    return entry != nullptr ? *entry : std::vector<int>{};
}

// In neighbour mode the answer is true even for a spot that is no single number: its tap is used
// up without placing anything.
bool BetSpots::takeTapForNeighbours(const BetSpot& target) {
    if (!neighbourMode())
        return false;
    // A number's straight-up spot carries the index of its racetrack area.
    const int index = spotIndexOf(target);
    if (BetSpotCatalogue::numberOfStraight(index))
        placeRacetrackBet(index);
    return true;
}

void BetSpots::placeRacetrackBet(int area) {
    if (const auto chosen = chosenNeighbours(area)) {
        placeCalledBet(*chosen);
        return;
    }
    // These chips get no group number of their own, unlike those of a chosen count above, so undo
    // takes them back one at a time.
    for (int element : racetrackSpots(area)) {
        if (BetSpot* target = spot(element))
            target->placeChip();
    }
}

}  // namespace roulette

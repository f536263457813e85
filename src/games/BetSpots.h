#pragma once

#include "display/Clip.h"
#include "platform/EventDispatcher.h"
#include "platform/Lifetime.h"
#include "tables/CalledBets.h"

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace roulette {

class BetSpot;
class BetTableArt;
class MobileChips;
class RacetrackArt;
class ShapeClip;
class CalledBetsBar;
class Timer;
class ToolTip;
struct Platform;

// The betting table: the drawn European layout with a bet spot "bs" + index on every index of
// the catalogue, a chip holder "chip" + index per spot, the racetrack panel, the table's
// tooltip and the win marker. It owns the checks that concern the whole table (funds, low-risk
// restrictions, table maximum), the placement order, undo, repeat and double over all spots,
// the lighting of spots, the bet batch and the settlement.
//
// Notifications (on this object as an EventDispatcher; arguments in brackets): "UpdateBet"
// (double, the total stake) after every change of the stakes, "ClearTableEvent", "RepeatEvent",
// "DoubleBetEvent" (also when the double was refused), "UndoEvent", "DisableBettingEvent",
// "EnableBettingEvent", "ClearAllLastBetsEvent", "MobileTip" (std::string, the tip text),
// "CloneChipEvent" (BetSpot* and the `TappedChip` it tried, after every tap on a spot of this
// view, refused or not; a tap of
// a called bet adds the bet's mark, which only `cloneChip` reads), and
// "ShowWinnings" then "EndGame" 2500 ms after `calculateWinnings`. The table also listens on
// itself for "SendChip" from its spots. Amounts are compared and summed after `floatCorrection`.
// Everything runs on the event thread.
class BetSpots : public Clip, public EventDispatcher {
public:
    static constexpr int kSettlementDelayMs = 2500;

    explicit BetSpots(Platform& platform);
    ~BetSpots() override;

    // Operations of the shell and the game cycle.
    void initialize();
    // Shows frame 2 of the art; used on the zoomed view, before `initialize`.
    void setForMobile();
    void switchView();
    void assignDataToBetSpots(const pugi::xml_node& document);
    void setupBettingLimits(double tableMin, double tableMax);
    void enableBetting();
    void disableBetting();
    void clearTable();
    void repeat();
    void doubleBet();
    void undo();
    void undoAll();
    void updateBets();
    // The sum of the stakes on the table.
    [[nodiscard]] double getTotalBet() const;
    // Sums the stakes and keeps the sum as `totalBet`; returns it.
    double refreshTotalBet();
    [[nodiscard]] double getLastBetAmount() const;
    void clearAllLastBets();
    // The racetrack shown as the called bets' panel of buttons, its sectors among them, and no
    // ring: while it is up, a tap on a number places the number's neighbour bet. Only where the
    // called bets are switched on; before `initialize`.
    void offerRacetrackAsButtons() { racetrackAsButtons = true; }
    // Whether the racetrack (the ring, or the panel that stands for it) is up.
    [[nodiscard]] bool racetrackUp() const { return racetrackShown; }
    // Whether a tap on a number places its neighbour bet: the panel is up.
    [[nodiscard]] bool neighbourMode() const { return racetrackShown && panelInsteadOfRing(); }
    // The bet of racetrack area `area` (RacetrackArt's numbering), as a tap on the area places
    // it: a sector's spots, or a number and its neighbours with the count in force.
    void placeRacetrackBet(int area);
    // What a tap on `spot` does in neighbour mode: a number's neighbour bet, nothing for another
    // spot. False, and nothing done, outside neighbour mode.
    bool takeTapForNeighbours(const BetSpot& spot);
    void showHideNeighbourSpecialBets();
    void enableNSBets();
    void disableNSBets();
    // Runs after the racetrack was brought up (true) or put down (false), each time.
    std::function<void(bool shown)> onRacetrackShown;
    // Repeats a tap of the other view; the event carries the BetSpot* tapped there, and when
    // the tap belongs to a called bet placed there, that bet, so that it is undone as one here.
    void cloneChip(const EventParams& event);
    // A called bet (CalledBets): one chip of the selected value on each spot, in order, each
    // as a tap with all its checks, tips and cloning; a chip refused leaves the others to be
    // tried. One undo removes every chip the bet placed. Nothing while betting is closed.
    void placeCalledBet(const std::vector<int>& spotIndices);
    // The numbers on each side of a number in a racetrack neighbour bet, from 1 to 9; the
    // default is the racetrack's own entry, placed chip by chip. Another count places the
    // number and its neighbours as a called bet. A count outside 1 to 9 is refused (false).
    [[nodiscard]] int neighbourCount() const { return neighbours; }
    [[nodiscard]] bool neighbourCount(int count);

    // The bet batch: "&index=stake" per accepted spot in ascending index, then "&noOfBets=" and
    // the count of numbers covered. Spots below their minimum are emptied and counted rejected.
    // Both counts start again from 0 at every batch.
    [[nodiscard]] std::string getBetsBatchString();
    // Settles every spot for `number` and returns the total won; "ShowWinnings" and "EndGame"
    // follow 2500 ms later. A number outside 0 to 36 settles nothing and wins nothing.
    double calculateWinnings(int number);
    // A settlement still waiting for its 2500 ms ends now ("ShowWinnings" and "EndGame" at
    // once); nothing when none waits.
    void finishSettlement();

    // Operations of the spots.
    void highlight(const std::string& name);
    void hideHighlights(const std::string& name);
    void showTip(const std::string& text, Clip* anchor, int spotId, bool fade = true);
    void hideTip();
    void updateTip(const std::string& text);
    // Whether the funds left and the table maximum take a chip of `chip` more.
    [[nodiscard]] bool balanceCheck(double chip);
    [[nodiscard]] bool bonusCheck(const BetSpot& spot);
    [[nodiscard]] bool limitsCheck(int spotId, double chip);
    void updateChipsArray(BetSpot& spot);
    void bringToTop(Clip* holder, int spotId);

    // Accessors.
    [[nodiscard]] const std::string& betname() const { return viewName; }
    void betname(const std::string& name) { viewName = name; }
    [[nodiscard]] MobileChips* chipsMC() const { return chips; }
    void chipsMC(MobileChips* selector) { chips = selector; }
    [[nodiscard]] double min() const { return minLimit; }
    [[nodiscard]] double max() const { return maxLimit; }
    // The sum kept by the last `refreshTotalBet`.
    [[nodiscard]] double totalBet() const { return total; }
    // Funds left for new chips, rounded.
    [[nodiscard]] double balance() const;
    // The balance document's amount: before SENDING_BETS the stake is taken off it.
    void balance(double value);
    [[nodiscard]] double winnings() const { return winAmount; }
    void winnings(double value) { winAmount = value; }
    [[nodiscard]] int acceptedBetCount() const { return acceptedBets; }
    void acceptedBetCount(int value) { acceptedBets = value; }
    [[nodiscard]] int rejectedBetCount() const { return rejectedBets; }
    void rejectedBetCount(int value) { rejectedBets = value; }
    [[nodiscard]] const std::vector<BetSpot*>& chipsPlacedOrder() const { return placedOrder; }
    [[nodiscard]] bool bettingEnabled() const { return betting; }
    [[nodiscard]] bool repeatBets() const { return repeatFlag; }
    [[nodiscard]] bool doubleBets() const { return doubleFlag; }
    [[nodiscard]] int winningSpotIndex() const { return winningSpot; }
    // Diameter of the stack chips on the frame this view shows.
    [[nodiscard]] double stackChipDiameter() const;

    // Parts by name.
    [[nodiscard]] BetSpot* spot(int index) const;
    [[nodiscard]] Clip* chipHolder(int index) const;
    [[nodiscard]] Clip* racetrack() const;
    // The called bets' buttons, shown with the racetrack; nullptr while the called bets are
    // switched off. Beside the layout on frame 2, a row above the table's controls on frame 1.
    [[nodiscard]] CalledBetsBar* calledBetsBar() const { return calledBets; }
    [[nodiscard]] Clip* winMarker() const;
    // The table's tooltip; nullptr before `initialize`.
    [[nodiscard]] ToolTip* tip() const { return tooltip; }
    [[nodiscard]] BetTableArt& art() const { return *tableArt; }
    // Controls the shell drives: "placeBetsBlink", "gameProgressBlink", "panelArrowbtn"
    // (frames "on" and "off"), "logout", "trvBtn"; reached with `child<Clip>(name)` too.
    [[nodiscard]] Clip* placeBetsBlink() const;
    [[nodiscard]] Clip* gameProgressBlink() const;
    [[nodiscard]] Clip* panelArrowbtn() const;
    [[nodiscard]] Clip* logout() const;
    [[nodiscard]] Clip* trvBtn() const;

private:
    void layoutControls();
    void lightNames(const std::string& name, bool on);
    // Lights or unlights the spots of an area's bet on the table and on the racetrack.
    void lightRacetrack(int area, bool on);
    void racetrackOver(int area);
    void racetrackOut(int area);
    // A number's area with a neighbour count other than the default: its neighbours.
    [[nodiscard]] std::optional<std::vector<int>> chosenNeighbours(int area) const;
    // The spots of a racetrack area's bet with the neighbour count in force.
    [[nodiscard]] std::vector<int> racetrackSpots(int area) const;
    [[nodiscard]] bool panelInsteadOfRing() const { return racetrackAsButtons && calledBets != nullptr; }
    void clearPlacedOrder();
    // Marks on the racetrack the numbers that the inside stakes cover.
    void markCoveredNumbers();
    void settlementEnded();
    [[nodiscard]] int spotIndexOf(const BetSpot& target) const;

    Platform& platform;
    BetTableArt* tableArt = nullptr;
    ShapeClip* marker = nullptr;
    ToolTip* tooltip = nullptr;
    RacetrackArt* panel = nullptr;
    CalledBetsBar* calledBets = nullptr;
    std::map<int, BetSpot*> spots;
    std::unordered_map<QString, BetSpot*> spotsByName;  // the same spots by their names
    std::map<int, Clip*> holders;
    MobileChips* chips = nullptr;
    std::string viewName;
    std::vector<BetSpot*> placedOrder;
    // Beside each entry of `placedOrder`, the called bet it belongs to (0: a single tap).
    std::vector<std::uint64_t> placedGroups;
    std::uint64_t placingGroup = 0;
    int neighbours = CalledBets::kDefaultNeighbours;
    double total = 0;
    double currentBalance = 0;
    double minLimit = 0;
    double maxLimit = 0;
    int acceptedBets = 0;
    int rejectedBets = 0;
    double winAmount = 0;
    bool repeatFlag = false;
    bool doubleFlag = false;
    bool betting = false;
    bool racetrackAsButtons = false;
    bool racetrackShown = false;
    int winningSpot = -1;
    std::unique_ptr<Timer> settlementTimer;
    Lifetime lifetime;
};

}  // namespace roulette

/*
 * Sets up a working betting table for the display tests and lets them act on it as a player would.
 * SetUp puts the documents in place, then the chip selector, then two views that share it, and
 * open() gives them funds. pick and tapSpot send taps through the graphics view; the main view's
 * events and the debug lines are collected, and the small query methods read them back. Both
 * records grow for the whole case, so a test interested only in later entries has to clear them or
 * count from a known size.
 */
#pragma once

#include "app/FreshProcess.h"
#include "display/StageTestSupport.h"
#include "display/base/PointerEvents.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/ChipGraphic.h"
#include "games/GameState.h"
#include "games/MobileChips.h"
#include "platform/testing/TestPlatform.h"
#include "stores/Balance.h"
#include "stores/TableConfig.h"
#include "tables/BetSpotData.h"
#include "ui/Language.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace roulette::test {

// Table configuration limits used unless a test sets its own.
inline std::map<std::string, std::string> defaultLimits() {
    std::map<std::string, std::string> limits;
    // Each type gives two keys: "straight" becomes straight_bet_min = "1" and straight_bet_max =
    // "500". A test that copies the map and changes one entry leaves the other types playable.
    for (const char* type : {"straight", "split", "trio", "corner", "six_number", "dozen", "column", "odd", "even",
                             "black", "red", "low", "high"}) {
        limits[std::string(type) + "_bet_min"] = "1";
        limits[std::string(type) + "_bet_max"] = "500";
    }
    return limits;
}

// Everything a betting table needs on a stage: the chip selector and both views, built in the
// shell's order, betting open, shown in a 768 × 1024 view that takes real mouse events.
// Records what the main view announces.
class TableFixture : public testing::Test {
protected:
    void SetUp() override {
        GameState::state(GameState::BETS_OPEN);
        Debug::setStandardErrorEnabled(false);
        Debug::setSink([this](const std::string& line) { trace.push_back(line); });
        // The documents come before the tables, because build() sets up the betting limits from
        // the configuration.
        limits = defaultLimits();
        setTableConfigDocument(limits);
        setBalanceDocument({{"balance", "1000"}});

        showAtDesignScale(view);

        // The scene owns the items added to it, so the fixture keeps plain pointers and never
        // deletes them itself.
        chips = new MobileChips(services);
        chips->setPos(100, 930);
        scene.addItem(chips);
        chips->generateChips("1,5,25,100,500");

        main = new BetSpots(services);
        zoom = new BetSpots(services);
        scene.addItem(main);
        scene.addItem(zoom);
        build(*main, false);
        build(*zoom, true);
        // A hidden item takes no mouse events, so taps reach the main view until a test swaps the
        // two.
        zoom->setVisible(false);
        // Events are only recorded here, not passed on: a test that wants the zoomed view to
        // follow the main one connects CloneChipEvent itself.
        for (const char* type : {"UpdateBet", "MobileTip", "CloneChipEvent", "DoubleBetEvent", "ShowWinnings",
                                 "EndGame", "UndoEvent", "RepeatEvent"}) {
            main->addEventListener(type, [this](const EventParams& event) { events.push_back(event); });
        }
        // Comes last, since it uses the selector and both views.
        open(1000);
    }

    void TearDown() override {
        // The sink goes first, so nothing logged while the items are deleted reaches the trace.
        // The records are declared after the scene and would be destroyed before it; clearing the
        // scene here deletes the tables, whose listeners hold this fixture, while the records
        // still exist.
        Debug::setSink(nullptr);
        scene.clear();
    }

    void build(BetSpots& table, bool zoomed) {
        if (zoomed)
            table.setForMobile();
        table.initialize();
        table.disableBetting();
        table.disableNSBets();
        table.chipsMC(chips);
        pugi::xml_document data;
        BetSpotData::standard().write(data);
        table.assignDataToBetSpots(data);
        // tableMax is read at this moment, so a test that changes it later must call
        // setupBettingLimits again.
        table.setupBettingLimits(1, tableMax);
        table.switchView();
    }

    // Opens betting with `funds` on the balance document, as the game cycle does.
    void open(double funds) {
        // The document and the views get the same amount. A case may call this again to start over
        // with other funds; the recorded events stay.
        setBalanceDocument({{"balance", Utils::shortestDecimal(funds)}});
        main->clearTable();
        zoom->clearTable();
        main->balance(funds);
        zoom->balance(funds);
        main->enableBetting();
        zoom->enableBetting();
        chips->enableChips(funds);
    }

    // Picks the chip of that value as a player would, by tapping it.
    void pick(double value) {
        for (int n = 1; n <= MobileChips::kChipGraphics; ++n) {
            // Chip graphics count from 1 and chip values from 0: with 1,5,25,100,500 on the
            // selector, 25 is value 2 and graphic 3.
            if (chips->getChipValue(n - 1) == value) {
                tap(view, chips->chip(n)->sceneBoundingRect().center());
                // A fatal assertion leaves only this helper; the test body carries on, already
                // marked as failed.
                ASSERT_EQ(chips->selectedChip(), value);
                return;
            }
        }
        FAIL() << "no chip of " << value;
    }

    // A finger down and up on the middle of a spot of the main view.
    void tapSpot(int index, BetSpots* table = nullptr) {
        BetSpot* spot = (table != nullptr ? table : main)->spot(index);
        ASSERT_NE(spot, nullptr);
        // The tap goes to a point of the scene, not to the spot itself, so the table named must be
        // the one visible there.
        tap(view, spot->sceneBoundingRect().center());
    }

    [[nodiscard]] std::vector<std::string> tips() const {
        std::vector<std::string> texts;
        for (const auto& event : events) {
            // The type is checked before the argument is read, because events carry different
            // argument types, such as a double for UpdateBet.
            if (event.type == "MobileTip")
                texts.push_back(event.argAs<std::string>());
        }
        return texts;
    }
    [[nodiscard]] std::vector<double> updates() const {
        std::vector<double> totals;
        for (const auto& event : events) {
            if (event.type == "UpdateBet")
                totals.push_back(event.argAs<double>());
        }
        return totals;
    }
    // Types that SetUp does not listen for count as 0, however often they are announced.
    [[nodiscard]] int count(const std::string& type) const {
        int n = 0;
        for (const auto& event : events)
            n += event.type == type ? 1 : 0;
        return n;
    }
    [[nodiscard]] bool traced(const std::string& line) const {
        for (const auto& entry : trace) {
            // The whole line has to match, not just a part of it.
            if (entry == line)
                return true;
        }
        return false;
    }
    // The stake of a spot on the main view.
    [[nodiscard]] double stake(int index) const { return main->spot(index)->chipAmount(); }

    FreshProcess fresh;
    TestPlatform platform;
    // Taken from the member above, so the order of these declarations matters.
    Platform services = platform.platform();
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    MobileChips* chips = nullptr;
    BetSpots* main = nullptr;
    BetSpots* zoom = nullptr;
    double tableMax = 1000;
    std::map<std::string, std::string> limits;
    std::vector<EventParams> events;
    std::vector<std::string> trace;
};

}  // namespace roulette::test

#pragma once

// The four tables of the two variants a touch test runs on, a shell laid out for them, and the
// stakes on a table.
#include "display/cycle/CycleFixture.h"

#include "app/RouletteMobileAndroid.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameStatus.h"
#include "tables/BetSpotCatalogue.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

namespace roulette::test {

enum class Variant { Tablet, Android };
enum class Table { Main, Zoomed };

struct Case {
    Variant variant;
    Table table;
};

inline std::string caseName(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.variant == Variant::Android ? "android" : "tablet") +
           (info.param.table == Table::Main ? "Main" : "Zoomed");
}

inline const auto kEveryTable =
    testing::Values(Case{Variant::Tablet, Table::Main}, Case{Variant::Tablet, Table::Zoomed},
                    Case{Variant::Android, Table::Main}, Case{Variant::Android, Table::Zoomed});

// The tables each variant offers for betting: both on the tablet, the zoomed one on the phone,
// whose main table is an overview that opens it.
inline const auto kEveryBettingTable = testing::Values(
    Case{Variant::Tablet, Table::Main}, Case{Variant::Tablet, Table::Zoomed}, Case{Variant::Android, Table::Zoomed});

// A laid-out shell of the case's variant in a 768 × 1024 window, betting on every spot with
// chips of 1 to 100 on a straight and funds for every bet of the racetrack.
class VariantShell : public CycleFixture, public testing::WithParamInterface<Case> {
protected:
    void beforeLayout() override {
        dataForEverySpot();
        documents[kFreeBalance] = "<balance><balance>10000</balance></balance>";
    }
    RouletteMobile& layOut() override { return layOutAs<ExposedShell>(); }

    // Lays out the case's variant as `Exposing<Shell>`, a shell whose status panel, stage and
    // tables are in reach.
    template <template <class> class Exposing>
    RouletteMobile& layOutAs() {
        view = std::make_unique<StageView>(test.frames);
        if (GetParam().variant == Variant::Android) {
            client = keepPartsOf(std::make_unique<Exposing<RouletteMobileAndroid>>(platform, *view));
        } else {
            client = keepPartsOf(std::make_unique<Exposing<RouletteMobile>>(platform, *view));
        }
        view->resize(768, 1024);
        view->show();
        client->startScreen().chooseFreePlay();
        settle();
        return *client;
    }
    void TearDown() override { client.reset(); }

    template <class Shell>
    std::unique_ptr<Shell> keepPartsOf(std::unique_ptr<Shell> laidOut) {
        status = laidOut->gameStatusMC;
        stage = laidOut->stageRoot;
        tables = {laidOut->betSpotsMC, laidOut->betSpotsZoomInMC};
        return laidOut;
    }

    // Where `item` draws, on the stage.
    [[nodiscard]] QRectF onStage(const QGraphicsItem& item) const {
        return item.mapRectToItem(stage, item.boundingRect() | item.childrenBoundingRect());
    }

    std::unique_ptr<RouletteMobile> client;
    GameStatus* status = nullptr;
    Clip* stage = nullptr;
    std::array<BetSpots*, 2> tables{};  // the main and the zoomed table
};

using Stakes = std::map<int, double>;  // spot index to the amount on it, only spots with chips

inline Stakes stakesOn(const BetSpots& table) {
    Stakes stakes;
    for (int index : BetSpotCatalogue::spotIndices()) {
        if (const BetSpot* spot = table.spot(index); spot != nullptr && spot->chipAmount() != 0) {
            stakes[index] = spot->chipAmount();
        }
    }
    return stakes;
}

}  // namespace roulette::test

#pragma once

#include "app/RouletteMobile.h"

#include <QRectF>

#include <array>
#include <memory>

namespace roulette {

class PageButton;
class ZoomedTablePages;

// The client for Android phones: the whole base construction first, then a 480 × 800 stage
// (clip rectangles included), the Android help document, medium rendering quality, free play
// only on the start screen, the phone layout of the panels, and its own video frame.
//
// The phone layout, top to bottom: the video (480 × 400) with the status panel along its top,
// the recent results strip, the video refresh button and the table limits (below the result
// wheel) down its right edge; the main table, whole, below them; the task bar, raised to 160
// above the bottom edge, with the chip selector in its upper part and its readouts and buttons
// moved down to its lower part. The zoomed table comes in between the status panel and the
// betting options, which lie in a row above the task bar while it is in front and above the
// table limits otherwise.
//
// The phone bets on the zoomed table only, whose targets are 7 mm on the phone's reference
// screen: it shows the layout in two pages (ZoomedTablePages) turned by a button in the corner
// right of the status panel, its arrow at the end of the betting options' row; the main table
// is an overview whose halves open the zoomed table at their page, and the racetrack button
// brings the zoomed table in front with the racetrack as a panel of buttons over the page's
// outside bets, while a tap on a number of the page places its neighbour bet.
class RouletteMobileAndroid : public RouletteMobile {
public:
    static constexpr double kStageWidth = 480;
    static constexpr double kStageHeight = 800;
    static constexpr double kTaskBarRise = 160;
    static constexpr double kChipsScale = 1.5;
    static constexpr double kOptionsScale = 1.2;
    static constexpr double kLimitsScale = 1.31;
    // The height of the video frame, which the panels above the main table keep to.
    static constexpr double kVideoHeight = 400;

    RouletteMobileAndroid(Platform& platform, StageView& view);
    ~RouletteMobileAndroid() override;

    [[nodiscard]] ZoomedTablePages* zoomedPages() const override { return pages.get(); }
    [[nodiscard]] Clip* pageButton() const override;
    [[nodiscard]] Clip* overviewPart(int page) const override {
        return page >= 0 && page < static_cast<int>(overview.size()) ? overview.at(static_cast<std::size_t>(page))
                                                                     : nullptr;
    }

protected:
    void setupVideo() override;
    void fitPanelsToStage() override;
    void placeResultBanner() override;
    [[nodiscard]] QPointF zoomedOptionsDock() const override;
    [[nodiscard]] QPointF mainOptionsDock() const override;
    void zoomedTableShown() override;
    [[nodiscard]] bool racetrackOnZoomedTableOnly() const override { return true; }

private:
    void layoutForPhone();
    // The zoomed table in pages within `room` on the stage, with their button.
    void setUpPages(const QRectF& room);
    // The main table as an overview whose halves open the zoomed table's pages.
    void setUpOverview();
    void openZoomedPage(int page);
    // The zoomed table's arrow and page button, on the stage beside the page.
    void placeZoomedControls();
    // The racetrack's panel of buttons over the page shown.
    void placeRacetrackPanel(QPointF shownAt);
    // The betting options' drawn top and bottom below their position, on the stage.
    [[nodiscard]] QRectF optionsExtent() const;

    std::unique_ptr<ZoomedTablePages> pages;
    PageButton* pageBtn = nullptr;
    std::array<Clip*, 2> overview{};
};

}  // namespace roulette

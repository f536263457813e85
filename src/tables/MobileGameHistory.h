#pragma once

#include "display/Clip.h"
#include "platform/DocumentLoader.h"
#include "platform/Lifetime.h"

#include <string>

namespace roulette {

struct Platform;
class ScrollPane;
class TextField;

// The game-history window (`GameHistoryAsset`: `bg` holding `MGameHistoryBG`, `titleTxt`,
// the 440 × 718 scroll pane `historyContent` whose content is `historyMC`, and `closeBtn`).
// Every opening requests the player's history afresh with the title
// "historytitle (loading...)"; on arrival the title names the currency and `historyMC`
// holds the heading row `GameHistoryTitleRow` and one `GameHistoryRow` per game: its time of
// day over its day (`time`, `day`), the game (`game`), the winning number on a disc of its
// pocket's colour (`disc`, `number`; the word for a cancelled game), the stake (`bet`) and the
// payout (`win`), each text inside its column. Closing hides the window, drops any request in flight and removes every
// row, so no row is ever shown twice. A failed load leaves the loading title and an empty list.
class MobileGameHistory : public Clip {
public:
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 800;
    static constexpr double kPaneWidth = 440;
    static constexpr double kPaneHeight = 718;
    static constexpr double kRowHeight = 36;
    static constexpr double kRowGap = 4;

    explicit MobileGameHistory(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showHistory();
    void close();

    [[nodiscard]] ScrollPane& pane() const { return *historyContent; }
    [[nodiscard]] Clip& rows() const { return *historyMC; }
    [[nodiscard]] TextField& title() const { return *titleTxt; }
    [[nodiscard]] Clip& closeButton() const { return *closeBtn; }
    [[nodiscard]] std::string address() const;

private:
    void historyArrived();
    void clearRows();

    DocumentLoader loader;
    TextField* titleTxt;
    ScrollPane* historyContent;
    Clip* historyMC;
    Clip* closeBtn;
    Lifetime lifetime;
};

}  // namespace roulette

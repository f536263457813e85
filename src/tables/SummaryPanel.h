#pragma once

#include "display/Clip.h"

#include <QString>

#include <vector>

namespace roulette {

class TextField;
struct MissedGames;

// The window of the summary after a return, drawn like the help and game-history windows: `bg`
// holding `MSummaryBG`, the title `titleTxt`, one text "line0", "line1"... a line in
// `summaryLines`, and `closeBtn`, which hides it. The lines, each a language text with an
// English text where the language has none: the missed results in the order played, in their
// roulette colours, at most kResultsPerLine a line (led by "..." when earlier ones were missed
// too); one line per game with bets taken (the time it was played, its number, the stake and
// what it paid); the balance
// before and after. The window is as high as its lines and centred on the stage, at most
// kWidth wide, so it fits both the tablet's and the phone's stage.
class SummaryPanel : public Clip {
public:
    static constexpr double kWidth = 440;
    static constexpr double kMargin = 20;
    static constexpr double kLinesTop = 66;
    static constexpr double kLineHeight = 30;
    static constexpr int kResultsPerLine = 8;

    explicit SummaryPanel(QGraphicsItem* parent = nullptr);

    // Fills the window with `summary` and shows it.
    void show(const MissedGames& summary);
    void close();

    [[nodiscard]] TextField& title() const { return *titleTxt; }
    [[nodiscard]] Clip& closeButton() const { return *closeBtn; }
    // The lines' plain texts, top to bottom.
    [[nodiscard]] std::vector<QString> lines() const;
    // The lines of `summary` as rich text, top to bottom.
    [[nodiscard]] static std::vector<QString> linesOf(const MissedGames& summary);

private:
    TextField* titleTxt;
    Clip* summaryLines;
    Clip* closeBtn;
};

}  // namespace roulette

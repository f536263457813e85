#pragma once

#include "display/Clip.h"
#include "platform/DocumentLoader.h"
#include "platform/Lifetime.h"
#include "tables/RecentResults.h"
#include "tables/StatisticsRules.h"

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace roulette {

struct Platform;
class ShapeClip;
class TextField;
class XmlMessage;

// The statistics window, built like the history window (`bg` holding `MStatisticsBG`,
// `titleTxt`, `closeBtn`): the toggle `window100` / `window500`, the line `statusTxt`, the five
// hottest and five coldest numbers of the window as tiles `hotMC.n0`..`n4` and `coldMC.n0`..`n4`
// (each with `number`, `count` and `since`, the results since it last came), and one bar per
// share under `sharesMC` (`red`, `black`, `zero`, `odd`, `even`, `low`, `high`, `dozen1`..`3`,
// `column1`..`3`, each with `label`, `fill` and `percent`).
//
// Every opening requests one document of the last 500 results; both windows are taken from it
// (the short one from its first 100). A result announced while the window is open is folded
// into both, once: one that arrives while the document loads waits and is folded in only
// when the document does not list its id. A refused or failed document shows an error line in
// `statusTxt` and empty tiles and bars. Closing hides the window and drops the request.
// A tap on a tile runs `onNumberPicked` with its number.
class MobileStatistics : public Clip {
public:
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 800;
    static constexpr double kToggleWidth = 130;
    static constexpr double kToggleHeight = 48;
    static constexpr double kTileWidth = 84;
    static constexpr double kTileHeight = 90;
    static constexpr double kBarWidth = 226;

    explicit MobileStatistics(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void showStatistics();
    void close();
    // Shows the window of the last `count` results: StatisticsRules::kShortWindow or kLongWindow.
    void showWindow(int count);
    [[nodiscard]] int shownWindow() const { return windowShown; }

    // An announced `gameresult` element; ignored while the window is closed.
    void updateStatistics(const pugi::xml_node& element);
    void updateStatistics(const XmlMessage& message);

    // The rules of the window shown; nothing before a document has been read.
    [[nodiscard]] const StatisticsRules* rules() const;
    [[nodiscard]] std::string address() const;

    [[nodiscard]] TextField& title() const { return *titleTxt; }
    [[nodiscard]] TextField& status() const { return *statusTxt; }
    [[nodiscard]] Clip& closeButton() const { return *closeBtn; }
    // The toggle of `count` results, or nullptr.
    [[nodiscard]] Clip* toggle(int count) const;
    // Tile `position` (0 to 4) of the hot or cold list.
    [[nodiscard]] Clip* hotTile(int position) const;
    [[nodiscard]] Clip* coldTile(int position) const;
    // The bar of a share by its name ("red", "dozen2"...).
    [[nodiscard]] Clip* bar(const QString& name) const;

    // Runs with the number of a tapped tile.
    std::function<void(int number)> onNumberPicked;

private:
    void documentArrived();
    void documentFailed();
    void fold(const RecentResult& result);
    void draw();
    void drawTiles(Clip& list, const std::vector<NumberCount>& numbers);
    void clearShown();

    DocumentLoader loader;
    std::optional<StatisticsRules> shortRules;
    std::optional<StatisticsRules> longRules;
    // The ids of every result counted, so that none is counted twice.
    std::set<std::string> counted;
    // Results announced while the document was loading, in order.
    std::vector<RecentResult> queued;
    bool loading = false;
    int windowShown = StatisticsRules::kShortWindow;
    TextField* titleTxt;
    TextField* statusTxt;
    Clip* closeBtn;
    Clip* hotMC;
    Clip* coldMC;
    Clip* sharesMC;
    Lifetime lifetime;
};

}  // namespace roulette

#pragma once

#include "display/Clip.h"
#include "platform/DocumentLoader.h"
#include "platform/Lifetime.h"
#include "tables/RecentResults.h"

#include <pugixml.hpp>

#include <array>
#include <functional>
#include <string>

namespace roulette {

struct Platform;
class TextField;
class XmlMessage;

// The strip of recent results at the side of the game screen (`HistoryAsset`: the container
// `bg` holding `MHistoryBG`, and fifteen rows "row0" to "row14"). `initialize` completes the
// address of the history document, `requestHistory` requests it; once it has arrived the strip
// shows its first fifteen results, newest at the top, red numbers left, black right, zero
// and a cancelled game's "X" centred. `updateHistory` puts an announced result or
// cancellation at the top by the rules of RecentResults. A document that fails to load is
// traced and leaves the strip empty for the rest of the run; nothing is shown to the player.
class History : public Clip {
public:
    static constexpr double kWidth = 64;
    static constexpr double kRowHeight = 17;
    static constexpr double kRowTop = 15;
    static constexpr double kRowStep = 15;

    explicit History(Platform& platform, QGraphicsItem* parent = nullptr);

    void initialize();
    void requestHistory();
    // Runs when the requested document has been shown or has failed for good.
    std::function<void()> onAnswered;
    // An announced `gameresult` or `canceled` element.
    void updateHistory(const pugi::xml_node& element);
    void updateHistory(const XmlMessage& message);
    // The element given as XML text; text that is not XML is traced and dropped.
    void updateHistory(const std::string& element);
    // Replaces the list by the results of a history document loaded again (after a return,
    // when announcements may have been missed) and draws it.
    void replaceHistory(const pugi::xml_document& document);

    [[nodiscard]] const std::string& address() const { return historyUrl; }
    [[nodiscard]] const RecentResults& results() const { return list; }
    [[nodiscard]] TextField* row(int position) const;

private:
    void historyArrived();
    void historyFailed(const EventParams& event);
    void drawList();

    DocumentLoader loader;
    RecentResults list;
    std::string historyUrl;
    std::array<TextField*, RecentResults::kRows> rows{};
    Lifetime lifetime;
};

}  // namespace roulette

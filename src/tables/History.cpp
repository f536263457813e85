/*
 * Keeps a column of text fields in step with a RecentResults list. Results come from the document
 * that `requestHistory` loads, from announced elements and from `replaceHistory`; each path
 * changes the list first and then calls `drawList`, which copies it into the rows. `initialize`
 * has to run before `requestHistory`, because it sets the address and creates the rows.
 */
#include "tables/History.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "net/XmlMessage.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "tables/PanelArt.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

namespace {

// With fifteen rows this is 15 + 15 * 15 + 12 = 252, which leaves 12 below the last row step.
constexpr double kHeight = History::kRowTop + History::kRowStep * RecentResults::kRows + 12;

TextAlign alignOf(ResultColumn column) {
    switch (column) {
        case ResultColumn::Left:
            return TextAlign::Left;
        case ResultColumn::Right:
            return TextAlign::Right;
        case ResultColumn::Centre:
            break;
    }
    return TextAlign::Center;
}

}  // namespace

History::History(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), loader("history", platform.http, platform.scheduler) {
    // The background container is there from the start, so the shell can place the strip by its width.
    auto* bg = addChild(QStringLiteral("bg"), new Clip);
    bg->addChild(QStringLiteral("MHistoryBG"), PanelArt::plate(QRectF(0, 0, kWidth, kHeight), QColor(0, 0, 0, 170)));
    setMouseEnabled(false);
    // Both listeners capture `this`, so they are registered with the token of `lifetime`, which is
    // the last member and therefore the first one destroyed.
    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { historyArrived(); }, lifetime.token());
    loader.addEventListener(
        events::kError, [this](const EventParams& event) { historyFailed(event); }, lifetime.token());
}

void History::initialize() {
    // The address is rebuilt on every call, so a changed table id is picked up, while the rows
    // below are created only once.
    historyUrl = RecentResults::address(Config::HISTORY_JSP_PATH, GlobalConfig::TABLE_ID);
    if (rows[0] != nullptr) {
        return;
    }
    auto* bg = child<Clip>(QStringLiteral("bg"));
    const QRectF area = bg->bounds();
    for (int i = 0; i < RecentResults::kRows; ++i) {
        TextFormat format;
        format.bold = true;
        format.size = 12;
        auto* field = PanelArt::label(format, area.width() - 20);
        // A margin of 10 on each side: in an area 64 wide the field starts 10 from the left and is
        // 44 wide.
        field->setX(area.left() + 10);
        field->setY(kRowTop + kRowStep * i);
        rows[static_cast<std::size_t>(i)] = addChild(QStringLiteral("row%1").arg(i), field);
    }
    if (auto* title = child<TextField>(QStringLiteral("titleTxt"))) {
        title->setText(QString::fromStdString(Language::getInstance().getProperty("results")));
    }
}

void History::requestHistory() {
    // Drops an earlier request first, so that the loader holds a single document under the name
    // "history".
    loader.removeAll();
    loader.add(historyUrl, "history", RequestType::Xml);
    loader.start();
    Debug::log("CALLING HISTORY JSP: " + historyUrl);
}

TextField* History::row(int position) const {
    if (position < 0 || position >= RecentResults::kRows) {
        return nullptr;
    }
    return rows[static_cast<std::size_t>(position)];
}

void History::historyArrived() {
    const pugi::xml_document* document = loader.getXml("history");
    // A list that is already loaded is kept, so a late answer cannot overwrite what
    // `replaceHistory` put there.
    if (document == nullptr || list.loaded()) {
        return;
    }
    list.load(*document);
    drawList();
    if (onAnswered) {
        onAnswered();
    }
}

void History::historyFailed(const EventParams& event) {
    std::string reason;
    // The reason is the second argument of the event; without it the failure is still logged, with
    // an empty reason.
    if (event.arg.size() >= 2) {
        reason = event.argAs<std::string>(1);
    }
    Debug::log("GENERIC COMMUNICATION ERROR (HISTORY): loader " + loader.name() + ", " + historyUrl + ": " + reason);
    if (onAnswered) {
        onAnswered();
    }
}

void History::updateHistory(const pugi::xml_node& element) {
    Debug::log(std::string("HISTORY: ") + element.text().get());
    if (list.announce(element)) {
        drawList();
    }
}

void History::updateHistory(const XmlMessage& message) {
    updateHistory(message.element());
}

void History::updateHistory(const std::string& element) {
    pugi::xml_document document;
    if (!parseXml(document, element)) {
        Debug::log("HISTORY: not an element: " + element);
        return;
    }
    updateHistory(document.document_element());
}

void History::replaceHistory(const pugi::xml_document& document) {
    // Starts from a fresh list, so no earlier result or loaded state carries over into the new
    // document's results.
    list = RecentResults();
    list.load(document);
    drawList();
}

void History::drawList() {
    const std::size_t shown = std::min(list.shownCount(), rows.size());
    // The rows are null until `initialize` has run; the loop then ends at once and only the list
    // holds the results.
    for (std::size_t i = 0; i < shown && rows[i] != nullptr; ++i) {
        const ResultLook look = RecentResults::look(list.entries()[i].value);
        // Starts from the row's present format, so bold and size 12 set in `initialize` survive
        // and only colour and alignment change.
        TextFormat format = rows[i]->format();
        format.color = look.color;
        format.align = alignOf(look.column);
        rows[i]->setFormat(format);
        rows[i]->setText(QString::fromStdString(look.text));
    }
}

}  // namespace roulette

/*
 * Shows how often roulette numbers and groups of numbers came up, counted over a short and a long
 * window that are both built from one downloaded list. showStatistics clears the old counts and
 * starts the request; documentArrived builds both rule sets and adds the results queued meanwhile;
 * draw then copies the chosen set into clips the constructor made. Live results enter through
 * updateStatistics and fold, which skips ids it has already counted. shortRules and longRules are
 * set and reset together, so a test of one covers both. Switching windows redraws from memory
 * without a new request.
 */
#include "tables/MobileStatistics.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "net/XmlMessage.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "tables/PanelArt.h"
#include "tables/StatisticsDocument.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QPainterPath>

#include <algorithm>

namespace roulette {

namespace {

constexpr double kMargin = 20;
constexpr double kCloseScale = 1.2;  // a 48-unit touch target on the phone
// These positions are fixed, not derived from the tile height, so a taller tile means moving them.
// The hot tiles end at 150 + 24 + 90 = 264, before the cold heading at 272, and the cold tiles at
// 386, before the shares at 396.
constexpr double kToggleY = 70;
constexpr double kStatusY = 124;
constexpr double kHotY = 150;
constexpr double kColdY = 272;
constexpr double kSharesY = 396;
constexpr double kHeadingHeight = 24;
// Spreads five tiles between the margins: (480 - 40 - 5 * 84) / 4 = 5 units between neighbours.
constexpr double kTileGap = (MobileStatistics::kWidth - 2 * kMargin - 5 * MobileStatistics::kTileWidth) / 4;
constexpr double kDisc = 40;
constexpr double kBarRow = 24;
constexpr double kBarHeight = 16;
constexpr double kGroupGap = 6;
constexpr double kLabelWidth = 96;
constexpr double kPercentWidth =
    MobileStatistics::kWidth - 2 * kMargin - kLabelWidth - MobileStatistics::kBarWidth - 12;
constexpr std::uint32_t kGoldText = 0xD4AF37;
const QColor kGold(0xd4, 0xaf, 0x37);

// One bar of the shares section. `name` names the clip under sharesMC and is what bar looks up, so
// it has to be unique.
struct ShareRow {
    Share part;
    const char* name;
    const char* key;  // a language key, or nullptr for the fixed label
    const char* label;
    int group;
};
// Rows appear in this order. Those of one group must stand together, since the constructor adds a
// gap wherever the group changes, and groups 3 and 4 need three rows each for the numbering in
// initialize. Thirteen rows of 24 and four gaps of 6 make 336 units, so from 422 they end at 758
// of 800.
constexpr ShareRow kShares[] = {
    {Share::Red, "red", "red", "RED", 0},
    {Share::Black, "black", "black", "BLACK", 0},
    {Share::Zero, "zero", "statszero", "ZERO", 0},
    {Share::Odd, "odd", "odd", "ODD", 1},
    {Share::Even, "even", "even", "EVEN", 1},
    {Share::Low, "low", nullptr, "1-18", 2},
    {Share::High, "high", nullptr, "19-36", 2},
    {Share::FirstDozen, "dozen1", "dozen", "DOZEN", 3},
    {Share::SecondDozen, "dozen2", "dozen", "DOZEN", 3},
    {Share::ThirdDozen, "dozen3", "dozen", "DOZEN", 3},
    {Share::FirstColumn, "column1", "column", "COLUMN", 4},
    {Share::SecondColumn, "column2", "column", "COLUMN", 4},
    {Share::ThirdColumn, "column3", "column", "COLUMN", 4},
};

// The language text of `key`, or `fallback` where the language document has none.
QString text(const char* key, const char* fallback) {
    const std::string found = Language::getInstance().getProperty(key);
    return QString::fromStdString(found.empty() ? std::string(fallback) : found);
}

// A language text without the `#count#` placeholder is shown as it stands, without the number.
QString withCount(const char* key, const char* fallback, const QString& count) {
    return text(key, fallback).replace(QStringLiteral("#count#"), count);
}

TextField* field(double size, bool bold, std::uint32_t colour, TextAlign align, double width) {
    TextFormat format;
    format.size = size;
    format.bold = bold;
    format.color = colour;
    format.align = align;
    return PanelArt::label(format, width);
}

QColor numberColour(int number) {
    const std::string colour = Utils::findRouletteBetspotColor(number);
    if (colour == "RED") {
        return {0xc8, 0x10, 0x2e};
    }
    if (colour == "BLACK") {
        return {0x10, 0x10, 0x10};
    }
    return {0x0a, 0x7a, 0x2f};
}

// Black is a lighter grey here than the discs of numberColour, and the shares not named take gold.
QColor shareColour(Share part) {
    switch (part) {
        case Share::Red:
            return {0xc8, 0x10, 0x2e};
        case Share::Black:
            return {0x50, 0x50, 0x50};
        case Share::Zero:
            return {0x0a, 0x9a, 0x3f};
        default:
            return kGold;
    }
}

// Builds the fixed parts of a tile and leaves it hidden, with an unfilled disc and empty texts,
// for drawTiles to complete. The children take no touches, so that a tap on the number or the disc
// goes to the tile's own onTap.
Clip* tile(const QString& name) {
    auto* clip = new Clip;
    clip->setName(name);
    clip->addChild(QStringLiteral("bg"),
                   PanelArt::plate(QRectF(0, 0, MobileStatistics::kTileWidth, MobileStatistics::kTileHeight),
                                   QColor(0x20, 0x2a, 0x38), 6));
    QPainterPath disc;
    disc.addEllipse(QRectF((MobileStatistics::kTileWidth - kDisc) / 2, 6, kDisc, kDisc));
    clip->addChild(QStringLiteral("disc"), new ShapeClip(disc, QBrush(Qt::NoBrush), QPen(Qt::white, 1.5)));
    clip->addChild(QStringLiteral("number"), field(18, true, 0xFFFFFF, TextAlign::Center, MobileStatistics::kTileWidth))
        ->setPos(0, 14);
    clip->addChild(QStringLiteral("count"), field(13, true, 0xFFFFFF, TextAlign::Center, MobileStatistics::kTileWidth))
        ->setPos(0, 50);
    clip->addChild(QStringLiteral("since"), field(12, false, 0xC8C8C8, TextAlign::Center, MobileStatistics::kTileWidth))
        ->setPos(0, 68);
    clip->setMouseChildren(false);
    clip->setButtonMode(true);
    clip->setVisible(false);
    return clip;
}

Clip* toggleButton(const QString& label) {
    auto* button = new Clip;
    button->addChild(QStringLiteral("bg"), new ShapeClip);
    button
        ->addChild(QStringLiteral("label"),
                   field(16, true, 0xFFFFFF, TextAlign::Center, MobileStatistics::kToggleWidth))
        ->setPos(0, 13);
    button->child<TextField>(QStringLiteral("label"))->setText(label);
    button->setMouseChildren(false);
    button->setButtonMode(true);
    return button;
}

// Redraws the whole background; without the clear, each switch would pile another outline on the
// last one.
void lightToggle(Clip& button, bool on) {
    auto* bg = button.child<ShapeClip>(QStringLiteral("bg"));
    bg->clear();
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, MobileStatistics::kToggleWidth, MobileStatistics::kToggleHeight), 8, 8);
    bg->addPath(outline, on ? QBrush(QColor(0x5a, 0x46, 0x14)) : QBrush(QColor(0x20, 0x2a, 0x38)),
                QPen(on ? kGold : QColor(0x55, 0x55, 0x55), on ? 2 : 1));
}

}  // namespace

MobileStatistics::MobileStatistics(Platform& platform, QGraphicsItem* parent)
    : Clip(parent), loader("statistics", platform.http, platform.scheduler) {
    addChild(QStringLiteral("bg"), new Clip);
    titleTxt = addChild(QStringLiteral("titleTxt"), field(20, true, 0xFFFFFF, TextAlign::Left, 0));
    titleTxt->setPos(kMargin, 18);
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setScale(kCloseScale);
    closeBtn->setPos(kWidth - PanelArt::kCloseSize * kCloseScale - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };

    // The toggles are named after their count, which is how toggle finds them. They have no label
    // or background until initialize runs.
    for (const int count : {StatisticsRules::kShortWindow, StatisticsRules::kLongWindow}) {
        Clip* choice = addChild(QStringLiteral("window%1").arg(count), toggleButton(QString()));
        choice->setPos(count == StatisticsRules::kShortWindow ? kMargin : kMargin + kToggleWidth + 10, kToggleY);
        choice->onTap = [this, count](Clip&) { showWindow(count); };
    }
    statusTxt =
        addChild(QStringLiteral("statusTxt"), field(14, false, 0xE0E0E0, TextAlign::Left, kWidth - 2 * kMargin));
    statusTxt->setPos(kMargin, kStatusY);

    // Makes a heading named after the list, such as hotMCTitle, which initialize looks up by that
    // name, and a row of hidden tiles. They stand 84 + 5 = 89 apart, so the fifth starts at 356
    // and ends at 440, the full width between the margins.
    const auto list = [this](const char* name, double top) {
        addChild(QStringLiteral("%1Title").arg(QLatin1String(name)), field(16, true, kGoldText, TextAlign::Left, 0))
            ->setPos(kMargin, top);
        Clip* tiles = addChild(QString::fromLatin1(name), new Clip);
        tiles->setPos(kMargin, top + kHeadingHeight);
        for (int i = 0; i < static_cast<int>(StatisticsRules::kListed); ++i) {
            Clip* one = tiles->addChild(QStringLiteral("n%1").arg(i), tile(QStringLiteral("n%1").arg(i)));
            one->setX(i * (kTileWidth + kTileGap));
        }
        return tiles;
    };
    hotMC = list("hotMC", kHotY);
    coldMC = list("coldMC", kColdY);

    addChild(QStringLiteral("sharesTitle"), field(16, true, kGoldText, TextAlign::Left, 0))->setPos(kMargin, kSharesY);
    sharesMC = addChild(QStringLiteral("sharesMC"), new Clip);
    sharesMC->setPos(kMargin, kSharesY + kHeadingHeight + 2);
    sharesMC->setMouseEnabled(false);
    double y = 0;
    int group = 0;
    for (const ShareRow& row : kShares) {
        // The gap goes on top of the row height: zero stands at 48, so odd lands at 48 + 24 + 6 =
        // 78.
        if (row.group != group) {
            group = row.group;
            y += kGroupGap;
        }
        Clip* line = sharesMC->addChild(QString::fromLatin1(row.name), new Clip);
        line->setY(y);
        line->addChild(QStringLiteral("label"), field(14, true, 0xFFFFFF, TextAlign::Left, kLabelWidth))->setY(1);
        QPainterPath track;
        track.addRoundedRect(QRectF(kLabelWidth, (kBarRow - kBarHeight) / 2, kBarWidth, kBarHeight), 3, 3);
        line->addChild(QStringLiteral("track"),
                       new ShapeClip(track, QBrush(QColor(0x20, 0x2a, 0x38)), QPen(QColor(0x55, 0x55, 0x55), 1)));
        line->addChild(QStringLiteral("fill"), new ShapeClip);
        line->addChild(QStringLiteral("percent"), field(14, false, 0xFFFFFF, TextAlign::Right, kPercentWidth))
            ->setPos(kLabelWidth + kBarWidth + 12, 1);
        y += kBarRow;
    }

    loader.addEventListener(
        events::kComplete, [this](const EventParams&) { documentArrived(); }, lifetime.token());
    loader.addEventListener(
        events::kError, [this](const EventParams&) { documentFailed(); }, lifetime.token());
    setPos((GlobalConfig::STAGE_WIDTH - kWidth) / 2, (GlobalConfig::STAGE_HEIGHT - kHeight) / 2);
}

// The headings and labels are read just here, so a language text that is missing now leaves its
// fallback on screen. The closing showWindow lights the toggles.
void MobileStatistics::initialize() {
    PanelArt::windowBackground(*this, QStringLiteral("MStatisticsBG"), kWidth, kHeight);
    titleTxt->setText(text("roulettestatstitle", "Roulette Statistics"));
    for (const int count : {StatisticsRules::kShortWindow, StatisticsRules::kLongWindow}) {
        toggle(count)
            ->child<TextField>(QStringLiteral("label"))
            ->setText(withCount("statslast", "LAST #count#", QString::number(count)));
    }
    child<TextField>(QStringLiteral("hotMCTitle"))->setText(text("hotnumbers", "HOT NUMBERS"));
    child<TextField>(QStringLiteral("coldMCTitle"))->setText(text("coldnumbers", "COLD NUMBERS"));
    child<TextField>(QStringLiteral("sharesTitle"))->setText(text("statsshares", "SHARES OF THE RESULTS"));
    int ordinal = 0;
    for (const ShareRow& row : kShares) {
        QString label = row.key != nullptr ? text(row.key, row.label) : QString::fromLatin1(row.label);
        // `ordinal` runs on through both groups: the dozens take 0 to 2 and the columns 3 to 5.
        // The remainder restarts the numbering, so the first column gets 3 % 3 + 1 = 1.
        if (row.group >= 3) {  // the dozens and the columns are numbered
            label += QStringLiteral(" %1").arg(ordinal % 3 + 1);
            ++ordinal;
        }
        bar(QString::fromLatin1(row.name))->child<TextField>(QStringLiteral("label"))->setText(label);
    }
    showWindow(windowShown);
}

// Asks for the long window whichever one is shown, since the short one is counted from the same
// document.
std::string MobileStatistics::address() const {
    return RecentResults::address(Config::STATISTICS_JSP_PATH, GlobalConfig::TABLE_ID, StatisticsRules::kLongWindow);
}

// Starts over completely: ids left from an earlier opening would keep queued results from being
// counted into the new sets. `loading` is set before the loader starts, so that results announced
// from here on are queued.
void MobileStatistics::showStatistics() {
    setVisible(true);
    shortRules.reset();
    longRules.reset();
    counted.clear();
    queued.clear();
    clearShown();
    statusTxt->setText(text("statsloading", "Loading..."));
    loading = true;
    loader.removeAll();
    loader.add(address(), "statistics", RequestType::Xml);
    loader.start();
    Debug::log("STATISTICS URL: " + address());
}

// With `loading` cleared, documentArrived ignores a completion that still comes in. The counts
// stay but go stale, as updateStatistics ignores a hidden window; showStatistics discards them.
void MobileStatistics::close() {
    setVisible(false);
    loader.removeAll();
    loading = false;
    queued.clear();
}

// A count other than the long window falls back to the short one. While there are no counts yet,
// this stores the choice and lights the toggle, and draw does nothing.
void MobileStatistics::showWindow(int count) {
    windowShown = count == StatisticsRules::kLongWindow ? count : StatisticsRules::kShortWindow;
    for (const int each : {StatisticsRules::kShortWindow, StatisticsRules::kLongWindow}) {
        lightToggle(*toggle(each), each == windowShown);
    }
    draw();
}

// The pointer leads into the optional, so do not keep it past showStatistics or documentFailed,
// which reset it, or documentArrived, which fills it anew.
const StatisticsRules* MobileStatistics::rules() const {
    const auto& shown = windowShown == StatisticsRules::kLongWindow ? longRules : shortRules;
    return shown ? &*shown : nullptr;
}

Clip* MobileStatistics::toggle(int count) const {
    return child<Clip>(QStringLiteral("window%1").arg(count));
}

Clip* MobileStatistics::hotTile(int position) const {
    return hotMC->child<Clip>(QStringLiteral("n%1").arg(position));
}

Clip* MobileStatistics::coldTile(int position) const {
    return coldMC->child<Clip>(QStringLiteral("n%1").arg(position));
}

Clip* MobileStatistics::bar(const QString& name) const {
    return sharesMC->child<Clip>(name);
}

// A live result goes one of three ways: queued while the document loads, folded in and drawn once
// counts exist, or dropped after a failure, when neither `loading` nor longRules is set. Cancelled
// results are left out before that.
void MobileStatistics::updateStatistics(const pugi::xml_node& element) {
    if (!isVisible() || std::string_view(element.name()) != "gameresult") {
        return;
    }
    const std::optional<RecentResult> result = RecentResults::announced(element);
    if (!result || result->value == RecentResult::kCancelled) {
        return;
    }
    if (loading) {
        queued.push_back(*result);
        return;
    }
    if (longRules) {
        fold(*result);
        draw();
    }
}

void MobileStatistics::updateStatistics(const XmlMessage& message) {
    updateStatistics(message.element());
}

// insert reports whether the id was new, so the test and the entry are one step. Both rule sets
// must exist: updateStatistics tests longRules first, and documentArrived builds them before
// folding.
void MobileStatistics::fold(const RecentResult& result) {
    if (!counted.insert(result.id).second) {
        return;
    }
    (void)shortRules->add(result.value);
    (void)longRules->add(result.value);
}

void MobileStatistics::documentArrived() {
    const pugi::xml_document* document = loader.getXml("statistics");
    if (document == nullptr || !loading) {
        return;
    }
    loading = false;
    loader.removeAll();
    const StatisticsDocument read = StatisticsDocument::read(*document);
    // A refusal comes in through the complete event like a good document, so it has to be turned
    // into a failure here.
    if (read.refused()) {
        Debug::log("STATISTICS: refused, error " + read.errorId.value_or(""));
        documentFailed();
        return;
    }
    const std::vector<int> numbers = read.numbers();
    shortRules.emplace(numbers, StatisticsRules::kShortWindow);
    longRules.emplace(numbers, StatisticsRules::kLongWindow);
    // The ids must go in before the queue is folded, or a result found in both would count twice.
    // If the document lists id 7 while 7 and 8 are queued, just 8 is added.
    for (const RecentResult& result : read.results) {
        counted.insert(result.id);
    }
    // What was announced while the document loaded counts unless the document lists it.
    for (const RecentResult& result : queued) {
        fold(result);
    }
    queued.clear();
    draw();
}

// Runs for failed loads and for refused documents. With the rule sets emptied, a later tap on a
// toggle draws nothing and the error line stays.
void MobileStatistics::documentFailed() {
    loading = false;
    queued.clear();
    loader.removeAll();
    shortRules.reset();
    longRules.reset();
    clearShown();
    statusTxt->setText(text("statserror", "The statistics are not available at the moment."));
}

void MobileStatistics::clearShown() {
    for (Clip* list : {hotMC, coldMC}) {
        for (int i = 0; i < static_cast<int>(StatisticsRules::kListed); ++i) {
            list->child<Clip>(QStringLiteral("n%1").arg(i))->setVisible(false);
        }
    }
    for (const ShareRow& row : kShares) {
        Clip* line = bar(QString::fromLatin1(row.name));
        line->child<ShapeClip>(QStringLiteral("fill"))->clear();
        line->child<TextField>(QStringLiteral("percent"))->setText(QString());
    }
}

// Returns before touching anything when there are no counts, which keeps the loading or error line
// in place. The basis line shows the size of the rule set, not the nominal window length.
void MobileStatistics::draw() {
    const StatisticsRules* shown = rules();
    if (shown == nullptr) {
        return;
    }
    statusTxt->setText(withCount("statsbasis", "Over the last #count# results", QString::number(shown->size())));
    drawTiles(*hotMC, shown->hottest());
    drawTiles(*coldMC, shown->coldest());
    for (const ShareRow& row : kShares) {
        const ShareCount share = shown->share(row.part);
        Clip* line = bar(QString::fromLatin1(row.name));
        auto* fill = line->child<ShapeClip>(QStringLiteral("fill"));
        fill->clear();
        // At 37.5 percent the fill is 226 * 37.5 / 100 = 84.75 wide. Small shares are widened to 4
        // so they stay visible: 1 percent would give 2.26. A count of zero leaves the bare track.
        if (share.count > 0) {
            QPainterPath part;
            part.addRoundedRect(QRectF(kLabelWidth, (kBarRow - kBarHeight) / 2,
                                       std::max(4.0, kBarWidth * share.percent / 100), kBarHeight),
                                3, 3);
            fill->addPath(part, QBrush(shareColour(row.part)));
        }
        line->child<TextField>(QStringLiteral("percent"))
            ->setText(QStringLiteral("%1% (%2)").arg(share.percent, 0, 'f', 1).arg(share.count));
    }
}

// Counts must exist, as rules is dereferenced without a test; draw has checked that. Tiles past
// the end of a shorter list are hidden.
void MobileStatistics::drawTiles(Clip& list, const std::vector<NumberCount>& numbers) {
    const StatisticsRules& shown = *rules();
    for (int i = 0; i < static_cast<int>(StatisticsRules::kListed); ++i) {
        Clip* one = list.child<Clip>(QStringLiteral("n%1").arg(i));
        const auto at = static_cast<std::size_t>(i);
        one->setVisible(at < numbers.size());
        if (at >= numbers.size()) {
            continue;
        }
        const int number = numbers[at].number;
        auto* disc = one->child<ShapeClip>(QStringLiteral("disc"));
        QPainterPath circle;
        circle.addEllipse(QRectF((kTileWidth - kDisc) / 2, 6, kDisc, kDisc));
        disc->clear();
        disc->addPath(circle, QBrush(numberColour(number)), QPen(Qt::white, 1.5));
        one->child<TextField>(QStringLiteral("number"))->setText(QString::number(number));
        const int count = numbers[at].count;
        one->child<TextField>(QStringLiteral("count"))
            ->setText(count == 1 ? text("statsonce", "1 time")
                                 : withCount("statstimes", "#count# times", QString::number(count)));
        // Where resultsSince has nothing to give, the tile shows a dash.
        const std::optional<int> since = shown.resultsSince(number);
        one->child<TextField>(QStringLiteral("since"))
            ->setText(withCount("statssince", "since: #count#", since ? QString::number(*since) : QStringLiteral("-")));
        // The handler is replaced on every draw because the tile may now stand for another number,
        // which it captures by value. onNumberPicked is read at the tap, so it can be set or
        // changed after drawing.
        one->onTap = [this, number](Clip&) {
            if (onNumberPicked) {
                onNumberPicked(number);
            }
        };
    }
}

}  // namespace roulette

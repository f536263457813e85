/*
 * Builds a bar of text readouts and tappable buttons from drawn shapes and keeps their contents
 * current. The constructor adds each part under a name, and later methods look parts up by that
 * name, so the place tables and the lookups must agree. Buttons take no taps until `initialize`
 * wires them. Text changes go through `setField`, which lays a tall bar out again when a title
 * changes and reports changed values. Balance figures first pass `showBalance`, which sets them
 * aside while the balance is held.
 */
#include "games/MobileTaskBar.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/FrameArt.h"
#include "games/GameState.h"
#include "games/TaskBarRules.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "stores/Balance.h"
#include "ui/Language.h"
#include "ui/Style.h"
#include "utilities/Features.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QBrush>
#include <QColor>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace roulette {

namespace {

constexpr double kBarWidth = 768;
constexpr double kBarHeight = 64;
constexpr double kPanelHeight = 52;
constexpr double kPanelTop = (kBarHeight - kPanelHeight) / 2;
constexpr double kButtonSize = 52;
constexpr double kTitleSize = 11;
constexpr double kValueSize = 18;

// Where a readout stands in the fixed layout. The name is also the child name under which the
// constructor adds the panel and `field` finds it.
struct PanelPlace {
    const char* name;
    double x;
    double width;
};
// Neighbours stand 8 apart: 8 + 200 = 208, then 216; 216 + 160 = 376, then 384. The tall layout
// keeps this order and uses the widths only as proportions.
constexpr PanelPlace kPanels[] = {{"balanceMC", 8, 200}, {"betMC", 216, 160}, {"gameidMC", 384, 180}};

// The name is the child name and also picks the drawing in `iconShape`. There is no width, since
// buttons are `kButtonSize` wide.
struct ButtonPlace {
    const char* name;
    double x;
};
// In order from left to right: `layOutTall` walks the table backwards to fill from the right edge,
// and `initialize` and `showButtons` pick entries 0 to 2 by index, so a further entry must be
// added there too.
constexpr ButtonPlace kButtons[] = {{"history", 580}, {"help", 640}, {"cashier", 700}};

// The gap between neighbouring readouts and buttons, and their distance to the bar's edges.
constexpr double kGap = 4;
constexpr double kBottomMargin = (kBarHeight - kPanelHeight) / 2;

// The statistics button, where that addition is on, left of the others; the game number readout
// then ends a gap short of it.
constexpr ButtonPlace kStatisticsButton = {"statistics", 520};
// 520 - 8 = 512, which leaves the same 8 units that separate the readouts from each other.
constexpr double kGameIdEnd = kStatisticsButton.x - 2 * kGap;

// Asked again at each call, while the button is added only in the constructor. The readout widths
// and the button agree as long as the answer stays the same for the life of the bar.
bool statisticsShown() {
    return Features::enabled(Feature::Statistics);
}

// The width of a readout, the game number's shortened beside the statistics button.
double panelWidth(const PanelPlace& place) {
    // The view compares the characters, not the pointers. Beside the statistics button the width
    // is min(180, 512 - 384) = 128.
    if (std::string_view(place.name) == "gameidMC" && statisticsShown()) {
        return std::min(place.width, kGameIdEnd - place.x);
    }
    return place.width;
}

ShapeClip* barBackground(double width = kBarWidth, double height = kBarHeight) {
    QPainterPath outline;
    outline.addRect(QRectF(0, 0, width, height));
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(0x30, 0x30, 0x30));
    shade.setColorAt(1, QColor(0x0a, 0x0a, 0x0a));
    auto* art = new ShapeClip(outline, QBrush(shade), QPen(QColor(0xd4, 0xaf, 0x37), 1));
    art->setMouseEnabled(false);
    return art;
}

// A readout panel's background: frame "on" (lit rim) and frame "off".
FrameArt* panelBackground(double width) {
    auto* art = new FrameArt(2);
    art->addFrameLabel(1, QStringLiteral("off"));
    art->addFrameLabel(2, QStringLiteral("on"));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, kPanelHeight), 6, 6);
    art->setFrameParts(1, {{outline, QBrush(QColor(0, 0, 0)), QPen(QColor(0x55, 0x55, 0x55), 1)}});
    art->setFrameParts(2, {{outline, QBrush(QColor(0, 0, 0)), QPen(QColor(0xd4, 0xaf, 0x37), 1.5)}});
    art->setMouseEnabled(false);
    return art;
}

// The frames are numbered the other way round from the panel background and the icon: here "on" is
// frame 1. Choose frames by label, not by number.
FrameArt* buttonBackground() {
    auto* art = new FrameArt(2);
    art->addFrameLabel(1, QStringLiteral("on"));
    art->addFrameLabel(2, QStringLiteral("off"));
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, kButtonSize, kButtonSize), 8, 8);
    QLinearGradient lit(0, 0, 0, kButtonSize);
    lit.setColorAt(0, QColor(0x55, 0x55, 0x55));
    lit.setColorAt(1, QColor(0x22, 0x22, 0x22));
    art->setFrameParts(1, {{outline, QBrush(lit), QPen(QColor(0xd4, 0xaf, 0x37), 1.5)}});
    art->setFrameParts(2, {{outline, QBrush(QColor(0x22, 0x22, 0x22)), QPen(QColor(0x55, 0x55, 0x55), 1.5)}});
    return art;
}

// Coordinates lie within the 52 by 52 button, so the circles from 14 to 38 are centred on 26. A
// name matched by no branch gets the last drawing, which is how the cashier gets its icon.
QPainterPath iconShape(const char* control) {
    QPainterPath path;
    const std::string name(control);
    if (name == "history") {
        path.addEllipse(QRectF(14, 14, 24, 24));
        path.moveTo(26, 18);
        path.lineTo(26, 26);
        path.lineTo(32, 30);
    } else if (name == "statistics") {
        // y grows downwards and the bars stand on 36, so tops of 28, 18 and 23 give heights of 8,
        // 18 and 13, just above the base line at 37.
        for (const auto& [x, top] : {std::pair{15.0, 28.0}, std::pair{23.0, 18.0}, std::pair{31.0, 23.0}}) {
            path.addRect(QRectF(x, top, 6, 36 - top));
        }
        path.moveTo(12, 37);
        path.lineTo(40, 37);
    } else if (name == "help") {
        path.addEllipse(QRectF(14, 14, 24, 24));
        path.addRect(QRectF(25, 30, 2, 3));
        path.moveTo(22, 22);
        path.quadTo(26, 16, 30, 22);
        path.quadTo(26, 25, 26, 28);
    } else {
        path.addRoundedRect(QRectF(12, 18, 28, 18), 3, 3);
        path.addRect(QRectF(12, 22, 28, 3));
    }
    return path;
}

// A button icon: frame "off" white lines, frame "on" gold ones.
FrameArt* buttonIcon(const char* control) {
    auto* art = new FrameArt(2);
    art->addFrameLabel(1, QStringLiteral("off"));
    art->addFrameLabel(2, QStringLiteral("on"));
    art->setFrameParts(1, {{iconShape(control), QBrush(Qt::NoBrush), QPen(QColor(0xff, 0xff, 0xff), 2)}});
    art->setFrameParts(2, {{iconShape(control), QBrush(Qt::NoBrush), QPen(QColor(0xd4, 0xaf, 0x37), 2)}});
    return art;
}

// The size decides the weight: titles at 11 stay regular, values at 18 become bold.
TextField* readoutText(double width, double size, TextAlign align) {
    TextFormat format;
    format.size = size;
    format.bold = size > kTitleSize;
    format.align = align;
    auto* text = new TextField(QString(), format);
    text->setFieldWidth(width);
    return text;
}

}  // namespace

MobileTaskBar::MobileTaskBar(Platform& services, QGraphicsItem* parent) : Clip(parent), platform(services) {
    addChild(QStringLiteral("bg"), barBackground());
    for (const PanelPlace& place : kPanels) {
        auto* panel = addChild(QString::fromLatin1(place.name), new Clip);
        panel->setPos(place.x, kPanelTop);
        panel->setMouseEnabled(false);
        const double width = panelWidth(place);
        panel->addChild(QStringLiteral("bg"), panelBackground(width));
        panel->addChild(QStringLiteral("title"), readoutText(width, kTitleSize, TextAlign::Left))->setPos(4, 2);
        // Inset by 4 on both sides: starting at 4 and 8 narrower than the panel, the right-aligned
        // text ends 4 short of the rim.
        panel->addChild(QStringLiteral("value"), readoutText(width - 8, kValueSize, TextAlign::Right))->setPos(4, 20);
    }
    const auto addButton = [this](const ButtonPlace& place) {
        auto* control = addChild(QString::fromLatin1(place.name), new Clip);
        control->setPos(place.x, (kBarHeight - kButtonSize) / 2);
        control->addChild(QStringLiteral("bg"), buttonBackground());
        control->addChild(QStringLiteral("iconMC"), buttonIcon(place.name));
        // Closed until `initialize` has attached the tap handler.
        control->setMouseEnabled(false);
    };
    if (statisticsShown()) {
        addButton(kStatisticsButton);
    }
    for (const ButtonPlace& place : kButtons) {
        addButton(place);
    }
    if (Clip* art = child<Clip>(QStringLiteral("balanceMC.bg"))) {
        art->gotoAndStop(QStringLiteral("on"));
    }
    platform.device.setSoundVolume(1);
    // The fields must exist by now, as `setField` uses them unchecked. No callback or tall size is
    // set yet, so these first values neither notify nor lay anything out.
    setField("balanceMC", "value", "0");
    setField("betMC", "value", "0");
    setField("gameidMC", "value", "--");
}

// May be called repeatedly: the size is stored first so that `initialize` and `setField` can run
// the layout again with it. Buttons are placed from the right edge inwards, then the readouts
// divide what remains.
void MobileTaskBar::layOutTall(double width, double height) {
    tallSize = {width, height};
    if (Clip* old = child<Clip>(QStringLiteral("bg"))) {
        removeChild(old);
    }
    auto* bg = addChild(QStringLiteral("bg"), barBackground(width, height));
    // The new background is added after the readouts and buttons and would be stacked above them
    // without the lower z value.
    bg->setZValue(-1);
    const double top = height - kBottomMargin - kPanelHeight;
    // The right edge of the next button, moving left. With a width of 400 it starts at 396;
    // cashier, help and history land at 344, 288 and 232, leaving 228. Without the cashier,
    // history lands at 288 and 284 is left.
    double right = width - kGap;
    std::vector<const char*> buttons;
    for (auto place = std::rbegin(kButtons); place != std::rend(kButtons); ++place) {
        buttons.push_back(place->name);
    }
    buttons.push_back(kStatisticsButton.name);
    for (const char* name : buttons) {
        // Tests whether the player has the cashier, not whether it is visible at the moment, so
        // buttons hidden by `showButtons` keep their places. A button that was never added takes
        // no room.
        const bool offered = std::string_view(name) != CASHIER || cashierOffered;
        if (Clip* control = child<Clip>(QString::fromLatin1(name)); control != nullptr && offered) {
            right -= kButtonSize;
            control->setPos(right, top);
            right -= kGap;
        }
    }
    // Each readout gets at least the width its title takes on one line; what is left is shared
    // in the tablet's proportions. Without room for that, they share the width by their titles.
    double tabletWidths = 0;
    double needed = 0;
    std::vector<double> needs;
    for (const PanelPlace& place : kPanels) {
        tabletWidths += panelWidth(place);
        const TextField* title = field(place.name, "title");
        // The 8 covers the inset of 4 on each side of the title.
        needs.push_back(title != nullptr ? title->naturalWidth() + 8 : 0);
        needed += needs.back();
    }
    // One gap per readout: one at the left edge and one between each pair. The gap before the
    // first button is already taken off `right`.
    const double room = right - kGap * std::size(kPanels);
    const double extra = std::max(0.0, room - needed);
    // Either `extra` is above 0 or `squeeze` is below 1, never both. With room 216 and needs 60,
    // 40 and 50, the extra 66 is split 200:160:180, giving about 84.4, 59.6 and 72. With needs
    // totalling 270, each is scaled by 0.8.
    const double squeeze = needed > room ? room / needed : 1;
    double x = kGap;
    std::size_t index = 0;
    for (const PanelPlace& place : kPanels) {
        Clip* panel = child<Clip>(QString::fromLatin1(place.name));
        // Advanced before the null test, so that a skipped panel does not shift the needs of those
        // after it.
        const double need = needs[index++];
        if (panel == nullptr) {
            continue;
        }
        const double tallWidth = need * squeeze + extra * panelWidth(place) / tabletWidths;
        panel->setPos(x, top);
        if (Clip* old = panel->child<Clip>(QStringLiteral("bg"))) {
            // The outline is drawn for one width, so the art is replaced; the label is carried
            // over to keep the balance readout's lit rim.
            const QString shown = old->currentLabel();
            panel->removeChild(old);
            FrameArt* art = panel->addChild(QStringLiteral("bg"), panelBackground(tallWidth));
            art->setZValue(-1);
            art->gotoAndStop(shown);
        }
        for (const char* text : {"title", "value"}) {
            panel->child<TextField>(QString::fromLatin1(text))->setFieldWidth(tallWidth - 8);
        }
        x += tallWidth + kGap;
    }
}

// The order matters: the cashier's availability is settled before the bar is laid out, and the
// titles come later, each changed one laying out a tall bar again through `setField`.
void MobileTaskBar::initialize() {
    const std::pair<const char*, const char*> announced[] = {
        {"history", HISTORY}, {"help", HELP}, {kStatisticsButton.name, STATISTICS}};
    for (const auto& [name, event] : announced) {
        Clip* control = child<Clip>(QString::fromLatin1(name));
        if (control == nullptr) {
            continue;  // the statistics button where that addition is off
        }
        control->setMouseChildren(false);
        control->setButtonMode(true);
        control->setMouseEnabled(true);
        // The handler holds its own copy of the event name, independent of the local table.
        control->onTap = [this, type = std::string(event)](Clip&) { dispatchEvent(type); };
    }
    for (const char* name : {kStatisticsButton.name, kButtons[0].name, kButtons[1].name, kButtons[2].name}) {
        if (Clip* control = child<Clip>(QString::fromLatin1(name))) {
            control->child<Clip>(QStringLiteral("bg"))->gotoAndStop(QStringLiteral("on"));
            control->child<Clip>(QStringLiteral("iconMC"))->gotoAndStop(QStringLiteral("off"));
        }
    }
    // Needs no null test, unlike the statistics button: the constructor adds it unconditionally.
    Clip* cashier = child<Clip>(QString::fromLatin1(CASHIER));
    cashier->setMouseChildren(false);
    cashier->setButtonMode(true);
    cashier->setMouseEnabled(true);
    cashier->onTap = [this](Clip&) { openCashier(); };
    cashierOffered = TaskBarRules::currentCashierShown();
    cashier->setVisible(cashierOffered);
    if (tallSize) {
        layOutTall(tallSize->first, tallSize->second);  // the readouts take the room of a hidden cashier
    }

    const Language& language = Language::getInstance();
    // The titles carry no currency yet; `updateBalance` adds it to the balance and bet titles.
    setField("balanceMC", "title", language.getProperty("balance"));
    setField("betMC", "title", language.getProperty("bet"));
    setField("gameidMC", "title", language.getProperty("gameid"));
    const std::uint32_t titleColour = Style::getInstance().getPropertyAsColor("lcdPanelsTitleTxt");
    const std::uint32_t valueColour = Style::getInstance().getPropertyAsColor("lcdPanelsTxt");
    for (const PanelPlace& place : kPanels) {
        for (const auto& [part, colour] : {std::pair{"title", titleColour}, std::pair{"value", valueColour}}) {
            TextField* text = field(place.name, part);
            // Changes a copy of the present format, so that size, weight and alignment survive the
            // new colour.
            TextFormat format = text->format();
            format.color = colour;
            text->setFormat(format);
        }
    }
}

void MobileTaskBar::showButtons(bool shown) {
    for (const char* name : {kStatisticsButton.name, kButtons[0].name, kButtons[1].name, kButtons[2].name}) {
        if (Clip* control = child<Clip>(QString::fromLatin1(name))) {
            control->setVisible(shown && (std::string_view(name) != CASHIER || cashierOffered));
        }
    }
}

// The bet and the remaining balance are recorded even while the balance is held; only the readout
// waits. With a balance of 100 and a bet of 30, 70 is recorded and shown.
void MobileTaskBar::updateBet(double amount) {
    currentBet = amount;
    balanceAfterBet =
        TaskBarRules::balanceAfterBet(Utils::toNumber(Balance::getInstance().getProperty("balance")), amount);
    showBalance(balanceAfterBet);
    setField("betMC", "value", Utils::formatBalance(amount));
}

// Leaves the bet readout and the figures recorded by `updateBet` as they are. The game state
// passed along decides whether `totalBet` is taken off.
void MobileTaskBar::updateBalance(double totalBet) {
    const Balance& balance = Balance::getInstance();
    const std::string currency = balance.getProperty("currency_code");
    const Language& language = Language::getInstance();
    setField("balanceMC", "title", TaskBarRules::title(language.getProperty("balance"), currency));
    setField("betMC", "title", TaskBarRules::title(language.getProperty("bet"), currency));
    const double shown =
        TaskBarRules::balanceShown(Utils::toNumber(balance.getProperty("balance")), totalBet, GameState::state());
    showBalance(shown);
}

void MobileTaskBar::holdBalance() {
    held = true;
}

void MobileTaskBar::releaseBalance() {
    // Cleared first, or `showBalance` would only store the amount again. A release without a hold
    // shows nothing, since an amount is stored only while held.
    held = false;
    if (balanceDue) {
        const double due = *balanceDue;
        // Emptied before showing, because the change may run `onReadoutsChanged`, whose code then
        // finds no balance still due.
        balanceDue.reset();
        showBalance(due);
    }
}

void MobileTaskBar::showBalance(double amount) {
    if (held) {
        // A later amount replaces an earlier one: given 80 and then 115 while held, the release
        // shows 115 alone.
        balanceDue = amount;
        return;
    }
    setField("balanceMC", "value", Utils::formatBalance(amount));
}

double MobileTaskBar::getCurrentBet() const {
    // 0 stands both for no bet yet and for a bet of 0; `hasCurrentBet` tells them apart.
    return currentBet.value_or(0);
}

void MobileTaskBar::GameID(const std::string& gameNumber) {
    setField("gameidMC", "value", gameNumber);
}

std::string MobileTaskBar::GameID() const {
    return field("gameidMC", "value")->text().toStdString();
}

std::string MobileTaskBar::balanceText() const {
    // Reads the text on display, so during a hold it is still the old balance.
    return field("balanceMC", "value")->text().toStdString();
}

std::string MobileTaskBar::betText() const {
    return field("betMC", "value")->text().toStdString();
}

std::string MobileTaskBar::balanceTitle() const {
    return field("balanceMC", "title")->text().toStdString();
}

std::string MobileTaskBar::betTitle() const {
    return field("betMC", "title")->text().toStdString();
}

// The site address and session are read at the tap, not when the handler is attached.
void MobileTaskBar::openCashier() {
    // The address carries the site session: it goes to the browser only, never to a trace.
    platform.device.openInBrowser(TaskBarRules::depositUrl(GlobalConfig::SITE_URL, GlobalConfig::TRV_SESSION_ID));
}

TextField* MobileTaskBar::field(const char* panel, const char* part) const {
    // Builds a dotted path such as "balanceMC.title", which leads through the panel to its text.
    return child<TextField>(QString::fromLatin1(panel) + QLatin1Char('.') + QString::fromLatin1(part));
}

// `panel` and `part` must name a field the constructor added.
void MobileTaskBar::setField(const char* panel, const char* part, const std::string& text) {
    TextField* target = field(panel, part);
    const QString next = QString::fromStdString(text);
    // Equal text ends here, so repeated updates cause neither a new layout nor a notification.
    if (target->text() == next) {
        return;
    }
    // Set before the layout below, which measures the titles as they now stand.
    target->setText(next);
    if (tallSize && std::string_view(part) == "title") {
        layOutTall(tallSize->first, tallSize->second);  // the readouts share the bar by their titles
    }
    if (onReadoutsChanged && std::string_view(part) == "value") {
        onReadoutsChanged();
    }
}

}  // namespace roulette

/*
 * Lets the player keep the main table's stakes under a name and put them back later. SAVE goes
 * through save() to a rename while `editing` is set and to saveAs() otherwise; a row's plate and
 * buttons carry its favourite's name to place(), edit() or askToDelete(). Replacing and deleting
 * wait for the question's yes, which then does the rest of the work. A change to the store needs a
 * refresh() after it, since the rows are built from the store and do not follow it by themselves.
 */
#include "app/MobileFavourites.h"

#include "app/FavouriteQuestion.h"
#include "app/PlateButton.h"
#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "games/BetSpots.h"
#include "games/FavouriteTexts.h"
#include "games/StakePlacement.h"
#include "login/InputField.h"
#include "platform/Platform.h"
#include "tables/PanelArt.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <QColor>

namespace roulette {
namespace {

constexpr double kMargin = 20;
constexpr double kInputY = 70;
constexpr double kInputHeight = 52;
constexpr double kSaveWidth = 124;
constexpr double kMessageY = 132;
constexpr double kRowWidth = MobileFavourites::kWidth - 2 * kMargin;
constexpr double kSmallButtonWidth = 76;
constexpr double kSmallButtonHeight = 40;
constexpr std::uint32_t kGoldText = 0xF0D060;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

TextFormat textFormat(double size, bool bold, std::uint32_t color = 0xFFFFFF, TextAlign align = TextAlign::Left) {
    return TextFormat{.size = size, .bold = bold, .color = color, .align = align};
}

// Shows the text in the field, cut short with an ellipsis where it is wider than `width`.
void setFitted(TextField& field, const QString& text, double width) {
    field.setText(text);
    // The width is measured with the ellipsis in place: a too wide "Lucky" is tried as "Luck…",
    // then "Luc…". A low surrogate goes together with its high half, so no character is split. The
    // loop ends at one code unit, so a very narrow width may still be exceeded.
    for (QString cut = text; field.textWidth() > width && cut.size() > 1;) {
        cut.chop(cut.back().isLowSurrogate() ? 2 : 1);
        field.setText(cut + QChar(0x2026));
    }
}

double total(const Favourite& entry) {
    double sum = 0;
    for (const FavouriteStake& stake : entry.stakes)
        sum = Utils::floatCorrection(sum + stake.amount);
    return sum;
}

// An outcome that needs no words gives an empty string, which clears the message line. NameInUse
// gets here only from a rename, because saveAs() answers it with a question instead.
std::string resultText(FavouriteBets::Result result, const std::string& name) {
    switch (result) {
        case FavouriteBets::Result::Saved:
        case FavouriteBets::Result::Replaced:
        case FavouriteBets::Result::Renamed:
            return FavouriteTexts::with("favouritessaved", "#name#", name);
        case FavouriteBets::Result::InvalidName:
            return FavouriteTexts::get("favouritesinvalidname");
        case FavouriteBets::Result::NameInUse:
            return FavouriteTexts::get("favouritesnameinuse");
        case FavouriteBets::Result::Full:
            return FavouriteTexts::get("favouritesfull");
        case FavouriteBets::Result::NoStakes:
            return FavouriteTexts::get("favouritesnostakes");
        case FavouriteBets::Result::Deleted:
        case FavouriteBets::Result::NotFound:
            break;
    }
    return {};
}

}  // namespace

MobileFavourites::MobileFavourites(Platform& platform, BetSpots& mainTable, std::function<BetSpots&()> tableInFront,
                                   QGraphicsItem* parent)
    : Clip(parent),
      main(mainTable),
      inFront(std::move(tableInFront)),
      favourites(std::make_unique<FavouriteBets>(platform.storage)) {
    addChild(QStringLiteral("bg"), PanelArt::windowPlate(kWidth, kHeight));
    titleTxt = addChild(QStringLiteral("titleTxt"), PanelArt::label(textFormat(20, true)));
    titleTxt->setText(qs(FavouriteTexts::get("favouritestitle")));
    titleTxt->setPos(kMargin, 18);

    // 440 - 124 - 10 leaves 306 for the input, so SAVE starts at 20 + 306 + 10 = 336 and ends at
    // 460, on the right margin.
    const double inputWidth = kRowWidth - kSaveWidth - 10;
    input = addChild(QStringLiteral("nameInput"), new InputField(inputWidth, kInputHeight, false));
    input->setPos(kMargin, kInputY);
    input->onSubmit = [this] { save(); };
    saveBtn = addChild(QStringLiteral("saveBtn"), plateButton(qs(FavouriteTexts::get("favouritessave")), kSaveWidth,
                                                              kInputHeight, 20, &saveLabel));
    saveBtn->setPos(kMargin + inputWidth + 10, kInputY);
    saveBtn->onTap = [this](Clip&) { save(); };
    messageTxt = addChild(QStringLiteral("messageTxt"), PanelArt::label(textFormat(14, true, kGoldText), kRowWidth));
    messageTxt->setMultiline(true);
    messageTxt->setWordWrap(true);
    messageTxt->setPos(kMargin, kMessageY);
    messageTxt->setMouseEnabled(false);

    list = addChild(QStringLiteral("rows"), new Clip);
    list->setPos(kMargin, kListY);
    closeBtn = addChild(QStringLiteral("closeBtn"), PanelArt::closeButton());
    closeBtn->setPos(kWidth - PanelArt::kCloseSize - 12, 12);
    closeBtn->onTap = [this](Clip&) { close(); };
    ask = addChild(QStringLiteral("question"), new FavouriteQuestion);

    setPos((GlobalConfig::STAGE_WIDTH - kWidth) / 2, (GlobalConfig::STAGE_HEIGHT - kHeight) / 2);
    // The question centres itself in stage coordinates, so the window's own offset is taken back
    // here; this has to follow the setPos() above.
    ask->setPos(-pos());
    setVisible(false);
    refresh();
}

MobileFavourites::~MobileFavourites() = default;

void MobileFavourites::showFavourites() {
    // close() leaves a rename under way, so it is ended here and the window opens with SAVE.
    stopEditing();
    say(FavouriteTexts::get("favouriteshint"));
    refresh();
    setVisible(true);
}

void MobileFavourites::close() {
    // A no drops the waiting action, so a question left open cannot replace or delete anything
    // after the window is gone.
    ask->answer(false);
    input->clearFocus();
    setVisible(false);
}

void MobileFavourites::say(const std::string& text) {
    messageTxt->setText(qs(text));
}

void MobileFavourites::stopEditing() {
    editing.reset();
    saveLabel->setText(qs(FavouriteTexts::get("favouritessave")));
}

void MobileFavourites::save() {
    const std::string typed = input->text().toStdString();
    if (editing) {
        const std::string from = *editing;
        const auto result = favourites->rename(from, typed);
        say(result == FavouriteBets::Result::NotFound ? std::string() : resultText(result, Utils::trim(typed)));
        // NotFound leaves nothing to rename, so the mode ends as it does on success; after a bad
        // or used name the mode and the typed text stay for another try.
        if (result == FavouriteBets::Result::Renamed || result == FavouriteBets::Result::NotFound) {
            stopEditing();
            input->setText({});
            refresh();
        }
        return;
    }
    saveAs(typed, FavouriteBets::Replace::No);
}

// Called first with Replace::No, then again with Replace::Yes from the question. The stakes are
// read from the main table on each call, so a yes saves what lies there at that moment, not what
// lay there when the question came up.
void MobileFavourites::saveAs(const std::string& typed, FavouriteBets::Replace replace) {
    const auto result = favourites->save(typed, StakePlacement::stakesOn(main), replace);
    if (result == FavouriteBets::Result::NameInUse) {
        // The question names the entry as it is stored, and falls back to the typed text if the
        // lookup finds none.
        const Favourite* held = favourites->find(FavouriteBets::validName(typed).value_or(typed));
        ask->ask(FavouriteTexts::get("favouritestitle"),
                 FavouriteTexts::with("favouritesreplace", "#name#", held != nullptr ? held->name : typed),
                 [this, typed] { saveAs(typed, FavouriteBets::Replace::Yes); });
        return;
    }
    say(resultText(result, Utils::trim(typed)));
    if (result == FavouriteBets::Result::Saved || result == FavouriteBets::Result::Replaced) {
        input->setText({});
        refresh();
    }
}

void MobileFavourites::edit(const std::string& name) {
    // A second EDIT on the same favourite switches renaming off; EDIT on another one moves
    // straight to it.
    if (editing && FavouriteBets::sameName(*editing, name)) {
        stopEditing();
        input->setText({});
        say(FavouriteTexts::get("favouriteshint"));
        return;
    }
    editing = name;
    input->setText(qs(name));
    saveLabel->setText(qs(FavouriteTexts::get("favouritesrename")));
    say(FavouriteTexts::with("favouritesrenamehint", "#name#", name));
}

void MobileFavourites::askToDelete(const std::string& name) {
    // The action keeps its own copy of the name, since refresh() takes away the row whose button
    // handed it over.
    ask->ask(FavouriteTexts::get("favouritestitle"), FavouriteTexts::with("favouritesdeletequestion", "#name#", name),
             [this, name] {
                 favourites->remove(name);
                 if (editing && FavouriteBets::sameName(*editing, name)) {
                     stopEditing();
                     input->setText({});
                 }
                 say(FavouriteTexts::get("favouriteshint"));
                 refresh();
             });
}

void MobileFavourites::place(const std::string& name) {
    const Favourite* entry = favourites->find(name);
    if (entry == nullptr)
        return;
    // Asked for on each placement, because the table in front can change between taps. With
    // betting closed the window stays open, so the message can be read.
    BetSpots& table = inFront();
    if (!table.bettingEnabled()) {
        say(FavouriteTexts::get("favouritesclosed"));
        return;
    }
    // The pointer leads into the store, so the entry is copied before the window closes and the
    // placement and callbacks run.
    const Favourite chosen = *entry;
    close();
    const std::string tip = StakePlacement::summary(chosen.name, StakePlacement::place(table, chosen.stakes));
    if (onPlaced)
        onPlaced();
    if (!tip.empty() && onTip)
        onTip(tip);
}

Clip* MobileFavourites::row(int number) const {
    return list->child<Clip>(QStringLiteral("row%1").arg(number));
}

void MobileFavourites::refresh() {
    // childItems() returns its own list, so taking children away does not upset the loop.
    for (QGraphicsItem* item : list->childItems())
        list->removeChild(item);
    if (favourites->list().empty()) {
        auto* empty = list->addChild(QStringLiteral("empty"), PanelArt::label(textFormat(16, false, 0xBBBBBB)));
        empty->setText(qs(FavouriteTexts::get("favouritesempty")));
        empty->setPos(12, 12);
        return;
    }
    int number = 0;
    for (const Favourite& entry : favourites->list()) {
        ++number;
        auto* line = list->addChild(QStringLiteral("row%1").arg(number), new Clip);
        // Rows are 56 + 6 = 62 apart, so the third sits at 124. In the window a tenth row ends at
        // 166 + 614 = 780, the last that fits the height of 800.
        line->setY((number - 1) * (kRowHeight + kRowGap));
        auto* bg = line->addChild(QStringLiteral("bg"),
                                  PanelArt::plate(QRectF(0, 0, kRowWidth, kRowHeight), QColor(0x20, 0x2a, 0x38), 6));
        bg->setButtonMode(true);
        const std::string name = entry.name;
        bg->onTap = [this, name](Clip&) { place(name); };
        // 440 - 152 - 36 gives 252, so the name runs from 12 to 264 at most, short of EDIT at 272
        // to 348 and DELETE at 356 to 432.
        const double textWidth = kRowWidth - 2 * kSmallButtonWidth - 36;
        auto* title = line->addChild(QStringLiteral("name"), PanelArt::label(textFormat(18, true), textWidth));
        setFitted(*title, qs(name), textWidth);
        title->setPos(12, 5);
        // With the mouse off on both texts, a tap on them reaches the plate underneath and places
        // the favourite.
        title->setMouseEnabled(false);
        auto* detail = line->addChild(QStringLiteral("detail"), PanelArt::label(textFormat(13, false, 0xCCCCCC)));
        detail->setText(
            qs(Utils::replace(FavouriteTexts::with("favouritesdetail", "#count#", std::to_string(entry.stakes.size())),
                              "#total#", Utils::formatBalance(total(entry)))));
        detail->setPos(12, 31);
        detail->setMouseEnabled(false);
        auto* editBtn = line->addChild(
            QStringLiteral("edit"),
            plateButton(qs(FavouriteTexts::get("favouritesedit")), kSmallButtonWidth, kSmallButtonHeight, 14, nullptr));
        editBtn->setPos(kRowWidth - 2 * kSmallButtonWidth - 16, (kRowHeight - kSmallButtonHeight) / 2);
        editBtn->onTap = [this, name](Clip&) { edit(name); };
        auto* deleteBtn =
            line->addChild(QStringLiteral("delete"), plateButton(qs(FavouriteTexts::get("favouritesdelete")),
                                                                 kSmallButtonWidth, kSmallButtonHeight, 14, nullptr));
        deleteBtn->setPos(kRowWidth - kSmallButtonWidth - 8, (kRowHeight - kSmallButtonHeight) / 2);
        deleteBtn->onTap = [this, name](Clip&) { askToDelete(name); };
    }
}

}  // namespace roulette

#pragma once

#include "display/Clip.h"
#include "games/FavouriteBets.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

class BetSpots;
class FavouriteQuestion;
class InputField;
class TextField;
struct Platform;

// The favourite-bets window, in the look of the help and game-history windows: the title,
// the close button, a name input with a SAVE button and a message line under it, and one row
// per favourite (its name, how many bets and their total; EDIT and DELETE). SAVE keeps the
// stakes on the main table under the typed name; a name in use is replaced only after a
// yes-or-no question. EDIT puts the favourite's name in the input and turns SAVE into
// RENAME; DELETE asks first. A tap on a row while betting is open closes the window and
// places the favourite on the table in front (StakePlacement): `onTip` gets the one text
// saying what was not placed and why, and `onPlaced` runs after every placement.
// The favourites live in the local storage (FavouriteBets) and survive a restart.
class MobileFavourites : public Clip {
public:
    // The name of the switch that turns the feature on.
    static constexpr const char* kFeature = "favourites";
    static constexpr double kWidth = 480;
    static constexpr double kHeight = 800;
    static constexpr double kRowHeight = 56;
    static constexpr double kRowGap = 6;
    static constexpr double kListY = 166;

    // `tableInFront` gives the view the player sees; the stakes saved are the main view's.
    MobileFavourites(Platform& platform, BetSpots& mainTable, std::function<BetSpots&()> tableInFront,
                     QGraphicsItem* parent = nullptr);
    ~MobileFavourites() override;

    void showFavourites();
    void close();

    // The player's actions, as the buttons run them.
    void save();
    void edit(const std::string& name);
    void askToDelete(const std::string& name);
    void place(const std::string& name);

    std::function<void(const std::string& tip)> onTip;
    std::function<void()> onPlaced;

    [[nodiscard]] FavouriteBets& store() const { return *favourites; }
    [[nodiscard]] InputField& nameInput() const { return *input; }
    [[nodiscard]] Clip& saveButton() const { return *saveBtn; }
    [[nodiscard]] Clip& closeButton() const { return *closeBtn; }
    [[nodiscard]] TextField& message() const { return *messageTxt; }
    [[nodiscard]] FavouriteQuestion& question() const { return *ask; }
    // The row of a favourite ("row" + its place from 1), with "bg" (tap to place), "name",
    // "detail", "edit" and "delete"; nullptr when there is none.
    [[nodiscard]] Clip* row(int number) const;
    [[nodiscard]] Clip& rows() const { return *list; }

private:
    void refresh();
    void say(const std::string& text);
    void saveAs(const std::string& name, FavouriteBets::Replace replace);
    void stopEditing();

    BetSpots& main;
    std::function<BetSpots&()> inFront;
    std::unique_ptr<FavouriteBets> favourites;
    TextField* titleTxt;
    InputField* input;
    Clip* saveBtn;
    TextField* saveLabel;
    TextField* messageTxt;
    Clip* list;
    Clip* closeBtn;
    FavouriteQuestion* ask;
    // The favourite being renamed, while EDIT is on.
    std::optional<std::string> editing;
};

}  // namespace roulette

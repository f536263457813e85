#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

class LocalStorage;

// One stake of a favourite: a spot index of the catalogue and the amount on it.
struct FavouriteStake {
    int spot = 0;
    double amount = 0;

    bool operator==(const FavouriteStake&) const = default;
};

// A named set of stakes, each spot once, in the order they were placed.
struct Favourite {
    std::string name;
    std::vector<FavouriteStake> stakes;
};

// The player's favourite bets, kept in the local storage area "favourites" so that they
// survive a restart. At most ten, in the order they were first saved. A name is the typed
// text without the spaces at both ends: 1 to 20 characters of valid UTF-8 with no control
// or format characters; names compare without regard to the case of ASCII letters, so
// "Reds" and "REDS" are one favourite. Every change is written and flushed at once.
//
// Stored as one XML text under the key "bets", version 1:
//   <favourites version="1"><favourite name="Reds"><stake spot="48" amount="5"/>...
// A text that cannot be read (not XML, another root or version) is ignored with a trace line
// and kept under "bets.unreadable"; a favourite that breaks a rule is skipped with a trace
// line and the others are kept.
class FavouriteBets {
public:
    static constexpr std::size_t kMaxFavourites = 10;
    static constexpr std::size_t kMaxNameLength = 20;
    static constexpr const char* kStorageArea = "favourites";
    static constexpr const char* kStorageKey = "bets";
    static constexpr const char* kUnreadableKey = "bets.unreadable";
    static constexpr int kVersion = 1;

    enum class Result { Saved, Replaced, Renamed, Deleted, InvalidName, NameInUse, Full, NoStakes, NotFound };
    // Whether saving under a name in use replaces that favourite (the player said so).
    enum class Replace { No, Yes };

    // Reads what the storage holds.
    explicit FavouriteBets(LocalStorage& storage);

    [[nodiscard]] const std::vector<Favourite>& list() const { return favourites; }
    // The favourite of that name (compared as names are), or nullptr.
    [[nodiscard]] const Favourite* find(std::string_view name) const;

    // Saves the stakes under the name: Saved (added last), Replaced (the favourite of that
    // name takes the stakes and the new spelling, in its place; only with Replace::Yes,
    // otherwise NameInUse), InvalidName, NoStakes (none, or one that is no spot, not above 0
    // or a spot twice), Full (ten saved and the name is new).
    Result save(std::string_view name, const std::vector<FavouriteStake>& stakes, Replace replace = Replace::No);
    // Renamed, NotFound, InvalidName, or NameInUse when another favourite has the new name.
    Result rename(std::string_view from, std::string_view to);
    // Deleted or NotFound.
    Result remove(std::string_view name);

    // The name as it is kept (spaces at both ends removed), or nothing when it breaks a rule.
    [[nodiscard]] static std::optional<std::string> validName(std::string_view typed);
    [[nodiscard]] static bool sameName(std::string_view a, std::string_view b);
    // True when the stakes are not empty, every spot is a spot of the catalogue and stands
    // once, and every amount is above 0.
    [[nodiscard]] static bool validStakes(const std::vector<FavouriteStake>& stakes);

private:
    void load();
    void store();
    [[nodiscard]] std::vector<Favourite>::iterator findEntry(std::string_view name);

    LocalStorage& storage;
    std::vector<Favourite> favourites;
};

}  // namespace roulette

/*
 * Keeps the list of favourites in memory and mirrors it to local storage as XML. The constructor
 * loads the list once; after that `save`, `rename` and `remove` check everything first, change the
 * list, and then write all of it through `store`. Loading applies the same name and stake rules as
 * saving, so the list holds only entries that `save` could have made. Lookups go through
 * `sameName`, which keeps names unique whatever their ASCII case.
 */
#include "games/FavouriteBets.h"

#include "platform/LocalStorage.h"
#include "tables/BetSpotCatalogue.h"
#include "utilities/Debug.h"
#include "utilities/Utf8.h"
#include "utilities/Utils.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace roulette {
namespace {

// Characters a name may not hold: controls, line and paragraph separators, the zero-width
// and direction marks and overrides, the byte-order mark, surrogates and non-characters.
bool printable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return false;
    if ((c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F))
        return false;
    // The mask test matches the last two code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE,
    // just as for U+FFFE itself.
    if (c == 0xFEFF || (c >= 0xD800 && c <= 0xDFFF) || (c & 0xFFFE) == 0xFFFE || c > 0x10FFFF)
        return false;
    return true;
}

// True when every byte of the text belongs to a well-formed UTF-8 sequence.
bool wellFormed(std::string_view text) {
    std::string again;
    for (char32_t c : Utf8::decode(text)) {
        if (c < 0x80) {
            again += static_cast<char>(c);
        } else if (c < 0x800) {
            again += static_cast<char>(0xC0 | (c >> 6));
            again += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            again += static_cast<char>(0xE0 | (c >> 12));
            again += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            again += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            again += static_cast<char>(0xF0 | (c >> 18));
            again += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            again += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            again += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return again == text;
}

// Works without the locale and leaves bytes above 0x7F alone, so the bytes of a multi-byte
// character are never altered.
char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void trace(const std::string& line) {
    Debug::log("[FAVOURITES] " + line);
}

// A stake of the stored text, or nothing when it is no spot or no amount above 0.
std::optional<FavouriteStake> readStake(const pugi::xml_node& node) {
    const std::string spotText = node.attribute("spot").value();
    const double spot = Utils::toNumber(spotText);
    const double amount = Utils::floatCorrection(Utils::toNumber(node.attribute("amount").value()));
    // The comparisons are written so that NaN fails them: NaN equals nothing, not even its own
    // floor, and is not above 0. A spot of "48.5" is refused because its floor is 48.
    if (!(spot == std::floor(spot)) || !BetSpotCatalogue::isSpot(static_cast<int>(spot)) || !(amount > 0) ||
        !std::isfinite(amount)) {
        return std::nullopt;
    }
    return FavouriteStake{static_cast<int>(spot), amount};
}

}  // namespace

FavouriteBets::FavouriteBets(LocalStorage& store) : storage(store) {
    load();
}

std::optional<std::string> FavouriteBets::validName(std::string_view typed) {
    std::string name = Utils::trim(typed);
    // Checked before the length, so that the count below is one of real characters.
    if (!wellFormed(name))
        return std::nullopt;
    const std::u32string characters = Utf8::decode(name);
    // The limit counts characters, not bytes: twenty two-byte letters take 40 bytes and still
    // pass. A name of spaces alone is empty after trimming and is refused here.
    if (characters.empty() || characters.size() > kMaxNameLength)
        return std::nullopt;
    if (!std::all_of(characters.begin(), characters.end(), printable))
        return std::nullopt;
    return name;
}

bool FavouriteBets::sameName(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because `std::equal` takes no end for `b` and would read
    // past a shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool FavouriteBets::validStakes(const std::vector<FavouriteStake>& stakes) {
    std::set<int> spots;
    for (const FavouriteStake& stake : stakes) {
        // The amount is tested after correction, since that is the value `save` keeps; one that
        // rounds to 0 is refused. `insert` reports false for a spot already in the set, which
        // catches duplicates.
        if (!BetSpotCatalogue::isSpot(stake.spot) || !(Utils::floatCorrection(stake.amount) > 0) ||
            !std::isfinite(stake.amount) || !spots.insert(stake.spot).second) {
            return false;
        }
    }
    return !stakes.empty();
}

// The pointer leads into the vector, so a later `save` or `remove` can leave it dangling or on
// another entry.
const Favourite* FavouriteBets::find(std::string_view name) const {
    const auto found = std::find_if(favourites.begin(), favourites.end(),
                                    [name](const Favourite& entry) { return sameName(entry.name, name); });
    return found == favourites.end() ? nullptr : &*found;
}

std::vector<Favourite>::iterator FavouriteBets::findEntry(std::string_view name) {
    return std::find_if(favourites.begin(), favourites.end(),
                        [name](const Favourite& entry) { return sameName(entry.name, name); });
}

FavouriteBets::Result FavouriteBets::save(std::string_view typed, const std::vector<FavouriteStake>& stakes,
                                          Replace replace) {
    const auto name = validName(typed);
    if (!name)
        return Result::InvalidName;
    if (!validStakes(stakes))
        return Result::NoStakes;
    // The list gets corrected copies, so the amounts in memory are those written to storage; the
    // caller's stakes stay as they were.
    std::vector<FavouriteStake> kept = stakes;
    for (FavouriteStake& stake : kept)
        stake.amount = Utils::floatCorrection(stake.amount);
    // Looked up before the limit is tested, so a favourite can still be replaced when ten are
    // saved.
    const auto existing = findEntry(*name);
    if (existing != favourites.end()) {
        if (replace != Replace::Yes)
            return Result::NameInUse;
        *existing = Favourite{*name, std::move(kept)};
        store();
        return Result::Replaced;
    }
    if (favourites.size() >= kMaxFavourites)
        return Result::Full;
    favourites.push_back(Favourite{*name, std::move(kept)});
    store();
    return Result::Saved;
}

FavouriteBets::Result FavouriteBets::rename(std::string_view from, std::string_view to) {
    const auto entry = findEntry(from);
    if (entry == favourites.end())
        return Result::NotFound;
    const auto name = validName(to);
    if (!name)
        return Result::InvalidName;
    const auto holder = findEntry(*name);
    // Finding the entry itself is no conflict, which lets "Reds" be renamed to "REDS".
    if (holder != favourites.end() && holder != entry)
        return Result::NameInUse;
    entry->name = *name;
    store();
    return Result::Renamed;
}

FavouriteBets::Result FavouriteBets::remove(std::string_view name) {
    const auto entry = findEntry(name);
    if (entry == favourites.end())
        return Result::NotFound;
    favourites.erase(entry);
    store();
    return Result::Deleted;
}

void FavouriteBets::load() {
    const auto text = storage.read(kStorageArea, kStorageKey);
    if (!text || text->empty())
        return;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text->c_str());
    const pugi::xml_node root = document.child("favourites");
    // The first check that fails gives the reason. The version is compared as text, so "01" or a
    // missing attribute is refused as well.
    std::string problem;
    if (!parsed)
        problem = std::string("not XML: ") + parsed.description();
    else if (!root)
        problem = "no favourites element";
    else if (root.attribute("version").value() != std::to_string(kVersion))
        problem = std::string("version \"") + root.attribute("version").value() + "\"";
    if (!problem.empty()) {
        trace("STORAGE UNREADABLE, IGNORED (" + problem + "); KEPT AS " + kUnreadableKey);
        // The copy is made now because the list stays empty, and the next `store` will overwrite
        // the text under the main key.
        storage.write(kStorageArea, kUnreadableKey, *text);
        storage.flush();
        return;
    }
    for (const pugi::xml_node node : root.children("favourite")) {
        const std::string stored = node.attribute("name").value();
        const auto name = validName(stored);
        std::vector<FavouriteStake> stakes;
        // One unreadable stake drops the whole favourite; loading the rest would place a different
        // bet under the same name.
        bool stakesRead = true;
        for (const pugi::xml_node stakeNode : node.children("stake")) {
            const auto stake = readStake(stakeNode);
            stakesRead = stakesRead && stake.has_value();
            if (stake)
                stakes.push_back(*stake);
        }
        std::string skipped;
        // `store` writes names already trimmed, so a stored name that `validName` would alter
        // counts as broken. Of "Reds" and "REDS" the first one read is kept.
        if (!name || *name != stored)
            skipped = "a name that breaks the rules";
        else if (find(*name) != nullptr)
            skipped = "a name already read";
        else if (!stakesRead || !validStakes(stakes))
            skipped = "stakes that cannot be placed";
        else if (favourites.size() >= kMaxFavourites)
            skipped = "more than " + std::to_string(kMaxFavourites) + " favourites";
        if (!skipped.empty()) {
            trace("SKIPPED A STORED FAVOURITE WITH " + skipped);
            continue;
        }
        // Nothing is written back while loading; skipped entries leave the storage at the next
        // change.
        favourites.push_back(Favourite{*name, std::move(stakes)});
    }
}

// Rewrites the complete list each time, in list order, which is the order `load` restores.
void FavouriteBets::store() {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("favourites");
    root.append_attribute("version").set_value(kVersion);
    for (const Favourite& entry : favourites) {
        pugi::xml_node node = root.append_child("favourite");
        node.append_attribute("name").set_value(entry.name.c_str());
        for (const FavouriteStake& stake : entry.stakes) {
            pugi::xml_node stakeNode = node.append_child("stake");
            stakeNode.append_attribute("spot").set_value(stake.spot);
            // Written as ready-made text, because pugixml's own output of a double can show 17
            // digits, such as 0.10000000000000001 for 0.1.
            stakeNode.append_attribute("amount").set_value(Utils::shortestDecimal(stake.amount).c_str());
        }
    }
    std::ostringstream text;
    // Raw format adds no indentation or line breaks, and without a declaration the text begins at
    // the root element.
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    storage.write(kStorageArea, kStorageKey, text.str());
    storage.flush();
}

}  // namespace roulette

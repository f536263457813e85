#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// A language document made of a base table and a table of changes: every entry of the changes
// takes the place of the base's entry of the same key (attributes and text), an entry the base
// lacks is added at the end, and every other entry of the base stays as it is, in its order.
// The studio serves its languages so: the client's built-in English table under each language's
// own words, which need hold only what differs from it.
class LanguageOverlay {
public:
    // The merged document; empty with `error` set when either text is not a document.
    struct Result {
        std::string document;
        std::string error;
    };
    [[nodiscard]] static Result merge(std::string_view base, std::string_view changes);
    // The keys of `base` that `changes` leaves to the base (for a translation, the ones not translated).
    [[nodiscard]] static std::vector<std::string> keysNotIn(const pugi::xml_document& base,
                                                            const pugi::xml_document& changes);
};

}  // namespace roulette

#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace roulette {

// The client's switchable features.
enum class Feature { Statistics, Favourites, CalledBets, Connection, Summary, Speech, ResultBanner };

// Which features are on, read from the registry's FEATURES setting: unset, every feature is
// on; set, exactly the features it names are on, so an empty setting turns every one off and
// the client behaves as it does without them. The setting is a comma list of the names below;
// spaces around a name and empty items are ignored, and a name that is no feature turns
// nothing on.
class Features {
public:
    struct Named {
        Feature feature;
        const char* name;
    };
    static constexpr std::array<Named, 7> kNames = {{{Feature::Statistics, "statistics"},
                                                     {Feature::Favourites, "favourites"},
                                                     {Feature::CalledBets, "specialbets"},
                                                     {Feature::Connection, "connection"},
                                                     {Feature::Summary, "summary"},
                                                     {Feature::Speech, "speech"},
                                                     {Feature::ResultBanner, "resultbanner"}}};

    Features() = delete;

    [[nodiscard]] static bool enabled(Feature feature);
    // The same for a feature's name; false for a name that is no feature.
    [[nodiscard]] static bool enabled(std::string_view name);
    [[nodiscard]] static std::string_view name(Feature feature);

    // The items of a FEATURES list that name no feature, in their order.
    [[nodiscard]] static std::vector<std::string> unknownNames(std::string_view list);
};

}  // namespace roulette

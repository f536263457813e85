/*
 * Answers whether a feature is on by splitting the FEATURES list anew at each call and looking for
 * the feature's name in it, so a changed setting counts from the next call. One table links names
 * and enum values in both directions.
 */
#include "utilities/Features.h"

#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <algorithm>

namespace roulette {
namespace {

// The non-empty items of a comma list, without the spaces around them.
std::vector<std::string> items(std::string_view list) {
    std::vector<std::string> out;
    // For "speech, ,summary" the passes give "speech", an empty item that is dropped, and
    // "summary".
    while (true) {
        const auto comma = list.find(',');
        std::string item = Utils::trim(list.substr(0, comma));
        if (!item.empty())
            out.push_back(std::move(item));
        if (comma == std::string_view::npos)
            return out;
        list.remove_prefix(comma + 1);
    }
}

const Features::Named* named(std::string_view name) {
    const auto it = std::find_if(Features::kNames.begin(), Features::kNames.end(),
                                 [name](const Features::Named& entry) { return name == entry.name; });
    return it == Features::kNames.end() ? nullptr : &*it;
}

}  // namespace

bool Features::enabled(Feature feature) {
    if (!GlobalConfig::FEATURES)
        return true;
    const std::vector<std::string> on = items(*GlobalConfig::FEATURES);
    return std::find(on.begin(), on.end(), name(feature)) != on.end();
}

bool Features::enabled(std::string_view featureName) {
    // An unknown name is off even when the setting is unset.
    const Named* entry = named(featureName);
    return entry != nullptr && enabled(entry->feature);
}

std::string_view Features::name(Feature feature) {
    for (const Named& entry : kNames) {
        if (entry.feature == feature)
            return entry.name;
    }
    // Reached only for a value outside the table; a set list then never matches it, as `items`
    // drops empty items.
    return {};
}

std::vector<std::string> Features::unknownNames(std::string_view list) {
    std::vector<std::string> out;
    for (std::string& item : items(list)) {
        if (named(item) == nullptr)
            out.push_back(std::move(item));
    }
    return out;
}

}  // namespace roulette

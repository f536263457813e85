/*
 * Checks how the FEATURES setting switches the program's features on and off. A value travels from
 * SettingsFile through GlobalConfig::applySettings, and Features::enabled answers from there, by
 * enum value or by name. A missing setting means every feature, while an empty one means none.
 * Both fixtures capture the trace, where names that match no feature are reported.
 */
#include "utilities/Features.h"

#include "app/FreshProcess.h"
#include "utilities/GlobalConfig.h"
#include "utilities/SettingsFile.h"

#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace roulette {
namespace {

struct FeaturesCase {
    const char* name;
    std::optional<std::string> setting;  // the value given to FEATURES; nothing: no such key
    std::set<Feature> on;
};

// All seven features: the expected set both for a missing setting and for a list naming each of
// them.
const std::set<Feature> kEvery = {Feature::Statistics, Feature::Favourites, Feature::CalledBets,  Feature::Connection,
                                  Feature::Summary,    Feature::Speech,     Feature::ResultBanner};

// The setting goes the way the program takes it: the settings file, then the registry.
class FeaturesSetting : public testing::TestWithParam<FeaturesCase> {
protected:
    FreshProcess fresh;
    TraceCapture trace;
};

TEST_P(FeaturesSetting, TurnsOnExactlyTheFeaturesItNames) {
    const FeaturesCase& c = GetParam();
    SettingsFile settings;
    // Puts an unrelated key in the file, so that the case without FEATURES still applies a
    // settings file that is not empty.
    ASSERT_TRUE(settings.parse("FREE_PLAY_HOST=127.0.0.1:8443\n", "test").ok);
    // Leaving the key out is not the same as setting it to an empty text: the first turns
    // everything on, the second everything off.
    if (c.setting) {
        settings.set("FEATURES", *c.setting);  // as --set FEATURES=... does
    }
    GlobalConfig::applySettings(settings.all());
    // Walks the program's own table of names, so each feature is asked for both ways and the
    // features that should be off are checked as well.
    for (const Features::Named& entry : Features::kNames) {
        const bool expected = c.on.count(entry.feature) != 0;
        EXPECT_EQ(Features::enabled(entry.feature), expected) << entry.name;
        EXPECT_EQ(Features::enabled(entry.name), expected) << entry.name;
    }
}

// A name has to match whole: "statistic" does not turn on statistics, and it does not spoil the
// "summary" after it. In the settings text, CalledBets is called "specialbets".
INSTANTIATE_TEST_SUITE_P(
    Lists, FeaturesSetting,
    testing::Values(
        FeaturesCase{"UnsetTurnsEveryFeatureOn", std::nullopt, kEvery},
        FeaturesCase{"EmptyTurnsEveryFeatureOff", "", {}}, FeaturesCase{"OneName", "statistics", {Feature::Statistics}},
        FeaturesCase{"SpacesAndEmptyItemsAreIgnored", " speech , ,statistics,", {Feature::Statistics, Feature::Speech}},
        FeaturesCase{"EveryName", "statistics,favourites,specialbets,connection,summary,speech,resultbanner", kEvery},
        FeaturesCase{"AnUnknownNameTurnsNothingOn", "statistic,summary", {Feature::Summary}}),
    [](const testing::TestParamInfo<FeaturesCase>& entry) { return std::string(entry.param.name); });

class FeaturesNames : public testing::Test {
protected:
    FreshProcess fresh;
    TraceCapture trace;
};

TEST_F(FeaturesNames, UnknownNamesAreTracedAndAskingForOneIsFalse) {
    // Names are case-sensitive, so "Statistics" is as unknown as "bogus". The empty item between
    // the two commas is skipped without a trace line, which is why exactly two lines are expected.
    GlobalConfig::applySettings({{"FEATURES", "speech,Statistics,,bogus"}});
    EXPECT_TRUE(trace.contains("[CONFIG] FEATURES names no feature: \"Statistics\""));
    EXPECT_TRUE(trace.contains("[CONFIG] FEATURES names no feature: \"bogus\""));
    EXPECT_EQ(trace.lines.size(), 2u);
    EXPECT_FALSE(Features::enabled("bogus"));
    EXPECT_FALSE(Features::enabled(Feature::Statistics));
    EXPECT_TRUE(Features::enabled(Feature::Speech));
}

TEST_F(FeaturesNames, AFreshRegistryHasEveryFeatureOnAgain) {
    GlobalConfig::applySettings({{"FEATURES", ""}});
    ASSERT_FALSE(Features::enabled(Feature::Statistics));
    // The reset has to drop the list taken from the setting as well, or the features would stay
    // off. An unknown name stays false even while every feature is on.
    GlobalConfig::reset();
    EXPECT_TRUE(Features::enabled(Feature::Statistics));
    EXPECT_FALSE(Features::enabled("bogus"));
}

}  // namespace
}  // namespace roulette

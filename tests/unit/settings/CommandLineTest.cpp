#include "utilities/CommandLine.h"

#include <gtest/gtest.h>

namespace roulette {
namespace {

TEST(CommandLine, ParsesEveryOption) {
    const auto cl =
        CommandLine::parse({"--config",  "c.ini",      "--set",   "A=1",        "--set",     "B=x=y",   "--param",
                            "AAMS=1",    "--variant",  "android", "--headless", "--play",    "free",    "--version",
                            "black",     "--username", "ann",     "--bot",      "plan.txt",  "--games", "3",
                            "--observe", "o.jsonl",    "--trace", "t.log",      "--storage", "st"});
    ASSERT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_EQ(cl.configPath, "c.ini");
    ASSERT_EQ(cl.overrides.size(), 2u);
    EXPECT_EQ(cl.overrides[1], (std::pair<std::string, std::string>{"B", "x=y"}));
    EXPECT_EQ(cl.launchParameters.at("AAMS"), "1");
    EXPECT_EQ(cl.variant, ClientVariant::Android);
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.play, "free");
    EXPECT_EQ(cl.version, "black");
    EXPECT_EQ(cl.username, "ann");
    EXPECT_EQ(cl.games, 3);
    EXPECT_EQ(cl.storageDir, "st");
}

struct BadArgs {
    std::vector<std::string> args;
    const char* expected;
};

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, RejectsWithAReason) {
    const auto cl = CommandLine::parse(GetParam().args);
    EXPECT_NE(cl.error.find(GetParam().expected), std::string::npos) << cl.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(BadArgs{{"--config"}, "needs a value"}, BadArgs{{"--set", "NOEQUALS"}, "invalid value"},
                      BadArgs{{"--set", "=v"}, "invalid value"}, BadArgs{{"--variant", "desktop"}, "invalid value"},
                      BadArgs{{"--games", "0"}, "invalid value"}, BadArgs{{"--games", "2x"}, "invalid value"},
                      BadArgs{{"--play", "paid"}, "invalid value"}, BadArgs{{"--password", "x"}, "unknown option"}));

TEST(CommandLine, ErrorsNeverEchoAValue) {
    const auto cl = CommandLine::parse({"--set", "OPERATOR_PASSWORD"});
    EXPECT_FALSE(cl.error.empty());
    EXPECT_EQ(cl.error.find("OPERATOR_PASSWORD"), std::string::npos);
}

}  // namespace
}  // namespace roulette

/*
 * Loads small settings files from disk and checks the values, the error texts and the demands on
 * file permissions. The fixture writes each file with a chosen mode under a path of its own and
 * removes it afterwards. Loading returns a result with ok and error, and the error must help the
 * user without repeating file content that might be secret.
 */
#include "utilities/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace roulette {
namespace {

class SettingsFileOnDisk : public ::testing::Test {
protected:
    std::string write(const std::string& text, mode_t mode) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // it is loaded. The mode is set separately because the umask could alter one given at
        // creation.
        std::ofstream(path) << text;
        ::chmod(path.c_str(), mode);
        return path;
    }
    // Removing a file that was never written is not an error, as in the test of the missing file.
    void TearDown() override { std::filesystem::remove(path); }

    static std::string uniquePath() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterised tests contain a slash, which would point into a directory:
        // "SomeTest/0" becomes "SomeTest_0".
        for (char& c : name)
            c = c == '/' ? '_' : c;
        // The process id keeps test runs in parallel from sharing a file.
        return std::filesystem::temp_directory_path() /
               ("settings-" + std::to_string(::getpid()) + "-" + name + ".ini");
    }

    std::string path = uniquePath();
};

TEST_F(SettingsFileOnDisk, ReadsKeysIgnoringCommentsSectionsAndBlanks) {
    SettingsFile settings;
    const auto result =
        settings.load(write("# local studio\n[client]\nFREE_PLAY_HOST = 127.0.0.1:8443\n\n"
                            "; note\nSOCKET_PORT=5654\nAFFILIATE_ID=\n",
                            0644));
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(settings.get("FREE_PLAY_HOST"), "127.0.0.1:8443");
    EXPECT_EQ(settings.get("SOCKET_PORT"), "5654");
    EXPECT_TRUE(settings.has("AFFILIATE_ID"));
    EXPECT_EQ(settings.get("MISSING", "fallback"), "fallback");
}

TEST_F(SettingsFileOnDisk, MissingFileIsAOneLineErrorNamingIt) {
    SettingsFile settings;
    const auto result = settings.load("/nonexistent/client.ini");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/nonexistent/client.ini"), std::string::npos);
    // The message stays on one line, with no break inside or at its end.
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
}

TEST_F(SettingsFileOnDisk, MalformedLineNamesTheLineButNotItsText) {
    SettingsFile settings;
    // The second line has no "=". It could be a misplaced password, so the error gives its number
    // and not its text.
    const auto result = settings.load(write("SOCKET_PORT=5654\nhunter2-secret-line\n", 0600));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("line 2"), std::string::npos);
    EXPECT_EQ(result.error.find("hunter2"), std::string::npos);
}

struct ModeCase {
    mode_t mode;
    bool accepted;
    // Prints the mode in octal, so a failure shows 640 and not 416.
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << std::oct << c.mode; }
};

class SecretFileMode : public SettingsFileOnDisk, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SecretFileMode, SecretsRequireAnOwnerOnlyFile) {
    SettingsFile settings;
    const auto result = settings.load(write("OPERATOR_ID=op\nOPERATOR_PASSWORD=s3cr3t-value\n", GetParam().mode));
    EXPECT_EQ(result.ok, GetParam().accepted) << result.error;
    if (!result.ok) {
        // The error gives the command that mends the mode, complete with the path.
        EXPECT_NE(result.error.find("chmod 600 " + path), std::string::npos);
        EXPECT_EQ(result.error.find("s3cr3t-value"), std::string::npos);
    }
}

// One read bit for the group or for others is enough to refuse the file; 0400 passes because the
// owner needs no write bit.
INSTANTIATE_TEST_SUITE_P(Modes, SecretFileMode,
                         ::testing::Values(ModeCase{0600, true}, ModeCase{0400, true}, ModeCase{0640, false},
                                           ModeCase{0604, false}, ModeCase{0644, false}));

TEST_F(SettingsFileOnDisk, AFileWithoutSecretsMayBeShared) {
    SettingsFile settings;
    // The mode is the same as in the last refused case above; the content differs, and the outcome
    // depends on both.
    EXPECT_TRUE(settings.load(write("FREE_PLAY_HOST=127.0.0.1\nOPERATOR_PASSWORD=\n", 0644)).ok);
}

}  // namespace
}  // namespace roulette

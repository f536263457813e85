/*
 * Checks that the trace file and the observation file end up with mode 0600, whether they are new
 * or already there. One test body serves both through a table of open and close functions. The
 * fixture fixes the umask and clears the path before each run, then closes the writer and restores
 * the mask.
 */
#include "app/Observer.h"
#include "platform/testing/VirtualScheduler.h"
#include "utilities/Debug.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace roulette {
namespace {

namespace fs = std::filesystem;

struct PrivateFileCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything and must reach
    // their objects through globals or functions.
    bool (*open)(const std::string& path);
    void (*close)();
};

void PrintTo(const PrivateFileCase& file, std::ostream* out) {
    *out << file.name;
}

// Turned into a number so that it compares with an octal literal and prints in a failure message.
unsigned modeOf(const fs::path& path) {
    return static_cast<unsigned>(fs::status(path).permissions());
}

class PrivateFiles : public testing::TestWithParam<PrivateFileCase> {
protected:
    // With this mask a file created in the ordinary way gets 0666 & ~022 = 0644, so a result of
    // 0600 must come from the code under test. umask() returns the previous mask, kept for the
    // destructor.
    PrivateFiles() : oldMask(::umask(022)) { fs::remove(path); }
    ~PrivateFiles() override {
        // Runs even when an ASSERT ended the test early, so the writer has let go of the file
        // before it is removed.
        GetParam().close();
        ::umask(oldMask);
        fs::remove(path);
    }

    // Both cases use this same path within one process, so each has to start and end without the
    // file.
    const fs::path path = fs::temp_directory_path() / ("roulette-private-" + std::to_string(::getpid()) + ".txt");
    mode_t oldMask;
};

// The trace and the observation file hold the player's ids: with the usual umask they are
// still created readable by their owner alone, and one left by an older run is made so.
TEST_P(PrivateFiles, AreReadableByTheirOwnerAlone) {
    ASSERT_TRUE(GetParam().open(path.string()));
    EXPECT_EQ(modeOf(path), 0600u);
    GetParam().close();

    // Gives the existing file mode 0644. A mode passed at creation has no effect on a file that
    // exists, so the second open must tighten it explicitly.
    fs::permissions(path,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(GetParam().open(path.string()));
    EXPECT_EQ(modeOf(path), 0600u);
}

// A static clock can be reached by a lambda without captures and outlives each fixture that opens
// the Observer with it.
VirtualScheduler& observerClock() {
    static VirtualScheduler clock;
    return clock;
}

INSTANTIATE_TEST_SUITE_P(Files, PrivateFiles,
                         testing::Values(PrivateFileCase{
                                             "Trace", [](const std::string& path) { return Debug::setTraceFile(path); },
                                             [] { (void)Debug::setTraceFile(""); }},
                                         PrivateFileCase{"Observation",
                                                         [](const std::string& path) {
                                                             return Observer::getInstance().open(path, observerClock());
                                                         },
                                                         [] { Observer::getInstance().close(); }}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace roulette

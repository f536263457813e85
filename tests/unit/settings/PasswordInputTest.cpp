/*
 * Checks the two ways a password reaches the program without standing on the command line: the
 * first line of an open descriptor, and an environment variable that is removed as it is read. The
 * descriptor cases write to a real pipe, let fromDescriptor() read from it and then look at what
 * is left in the pipe. An empty optional means that no password could be read, which is different
 * from an empty password.
 */
#include "utilities/PasswordInput.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

namespace roulette {
namespace {

struct DescriptorCase {
    const char* name;
    std::string written;
    // Empty optional when the input is refused; an empty text is a valid result for empty input.
    std::optional<std::string> password;
    std::string leftInThePipe;
};

void PrintTo(const DescriptorCase& c, std::ostream* out) {
    *out << c.name;
}

class PasswordFromDescriptor : public ::testing::TestWithParam<DescriptorCase> {};

// The first line only, without its line end, and nothing read past it.
TEST_P(PasswordFromDescriptor, IsTheFirstLine) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The writing end is closed right after this, so input without a line end finishes at the end
    // of the pipe instead of blocking the reader.
    ASSERT_EQ(::write(pipe[1], GetParam().written.data(), GetParam().written.size()),
              static_cast<ssize_t>(GetParam().written.size()));
    ::close(pipe[1]);

    EXPECT_EQ(PasswordInput::fromDescriptor(pipe[0]), GetParam().password);
    // One byte more than was written, so the buffer has room for everything left and is not empty
    // even when nothing was written.
    std::string rest(GetParam().written.size() + 1, '\0');
    const ssize_t left = ::read(pipe[0], rest.data(), rest.size());
    // read() gives 0 at the end and -1 on failure; both become an empty text here, as a negative
    // size would turn into a huge one.
    rest.resize(static_cast<std::size_t>(std::max<ssize_t>(left, 0)));
    // After a refusal it is left open how much of the input was consumed.
    if (GetParam().password) {
        EXPECT_EQ(rest, GetParam().leftInThePipe);
    }
    ::close(pipe[0]);
}

// Only the line end is removed, a carriage return before it included; blanks belong to the
// password. Exactly kMostBytes are accepted, and one more gives no password instead of a shortened
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordFromDescriptor,
    ::testing::Values(DescriptorCase{"Line", "r1ght pass+word\nnext line\n", "r1ght pass+word", "next line\n"},
                      DescriptorCase{"WithoutLineEnd", " spaces kept ", " spaces kept ", ""},
                      DescriptorCase{"CarriageReturn", "secret\r\n", "secret", ""}, DescriptorCase{"Empty", "", "", ""},
                      DescriptorCase{"LongestLine", std::string(PasswordInput::kMostBytes, 'p') + "\n",
                                     std::string(PasswordInput::kMostBytes, 'p'), ""},
                      DescriptorCase{"TooLong", std::string(PasswordInput::kMostBytes + 1, 'p'), std::nullopt, ""}),
    [](const ::testing::TestParamInfo<DescriptorCase>& c) { return std::string(c.param.name); });

TEST(PasswordFromDescriptorErrors, ClosedDescriptorGivesNothing) {
    // The pipe is made just to get a descriptor number that is certain to have been closed, so
    // reading from it fails.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ::close(pipe[0]);
    ::close(pipe[1]);
    EXPECT_EQ(PasswordInput::fromDescriptor(pipe[0]), std::nullopt);
}

TEST(PasswordFromEnvironment, IsTakenOutOfTheEnvironment) {
    ::setenv("ROULETTE_TEST_PASSWORD", "env secret", 1);
    // The first call also removes the variable, so child processes do not inherit it. The second
    // call therefore finds nothing and gives an empty text.
    EXPECT_EQ(PasswordInput::takeFromEnvironment("ROULETTE_TEST_PASSWORD"), "env secret");
    EXPECT_EQ(std::getenv("ROULETTE_TEST_PASSWORD"), nullptr);
    EXPECT_EQ(PasswordInput::takeFromEnvironment("ROULETTE_TEST_PASSWORD"), "");
}

}  // namespace
}  // namespace roulette

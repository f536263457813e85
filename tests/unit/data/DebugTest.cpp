/*
 * Checks how Debug blanks secrets and where its log lines go. The Redaction table passes single
 * texts to Debug::redact and fixes which values become *** and which stay. The DebugOutputs tests
 * go through Debug::log and read the result from a TraceCapture and from real trace files in the
 * temporary directory. Secrets are registered, and the trace file is set, before the messages they
 * should affect.
 */
#include "utilities/Debug.h"

#include "app/FreshProcess.h"
#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace roulette {
namespace {

struct RedactCase {
    const char* name;
    const char* line;
    const char* expected;
};

class Redaction : public testing::TestWithParam<RedactCase> {};

// A value ends where its syntax ends: at & in a query, at ; in a cookie, at the quote in an
// attribute or in JSON, at %26 in an encoded URL. The key decides, with its context where needed:
// a session element is blanked inside auth but stays inside bets. Empty values are left alone, and
// a closing tag without its opening tag does not count as a key.
TEST_P(Redaction, BlanksSecretValuesOnly) {
    EXPECT_EQ(Debug::redact(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Redaction,
    testing::Values(
        RedactCase{"QuerySession", "REAL PLAY URL: /player/mobileGameLauncher.jsp?game=social&JSESSIONID=A1B2C3",
                   "REAL PLAY URL: /player/mobileGameLauncher.jsp?game=social&JSESSIONID=***"},
        RedactCase{"PathSession", "GET /x.jsp;jsessionid=abc?y=1", "GET /x.jsp;jsessionid=***?y=1"},
        RedactCase{
            "OperatorQuery",
            "GRAND LOGIN: /cgibin/TarvoAuthentication?req=1&tarvo_id=0123456789abcdef0123456789abcdef&tarvo_pass="
            "123456&ext_id=9&password=na&tid=abcdef0123456789&session_id=S99",
            "GRAND LOGIN: /cgibin/TarvoAuthentication?req=1&tarvo_id=***&tarvo_pass=***&ext_id=9&password=***"
            "&tid=***&session_id=***"},
        RedactCase{"FormBody", "POST userName=bob&password=p%40ss+word&IPAddress=127.0.0.1",
                   "POST userName=bob&password=***&IPAddress=127.0.0.1"},
        RedactCase{"SettingsLine", "OPERATOR_PASSWORD = 654321; TERMINAL_ID=t0; OPERATOR_ID: op1",
                   "OPERATOR_PASSWORD = ***; TERMINAL_ID=***; OPERATOR_ID: ***"},
        RedactCase{"XmlElements",
                   "FIRST LOGIN RESPONSE: <r><result>OK</result><MemberDetails><TRVSessionID>T1</TRVSessionID>"
                   "<SessionID>S1</SessionID><MemberId>42</MemberId></MemberDetails></r>",
                   "FIRST LOGIN RESPONSE: <r><result>OK</result><MemberDetails><TRVSessionID>***</TRVSessionID>"
                   "<SessionID>***</SessionID><MemberId>42</MemberId></MemberDetails></r>"},
        RedactCase{"XmlCdata", "<password><![CDATA[se cret]]></password>", "<password><![CDATA[***]]></password>"},
        RedactCase{"XmlWithAttributes", "<password type=\"x\">secret</password> done",
                   "<password type=\"x\">***</password> done"},
        RedactCase{"XmlAttribute", "<login user=\"bob\" password=\"two words\"/>",
                   "<login user=\"bob\" password=\"***\"/>"},
        RedactCase{"Json", "{\"user\":\"bob\",\"password\": \"x y\"}", "{\"user\":\"bob\",\"password\": \"***\"}"},
        RedactCase{"GameSessionAnswer", "GRAND LOGIN RESPONSE: <auth><session>GS-77</session></auth>",
                   "GRAND LOGIN RESPONSE: <auth><session>***</session></auth>"},
        RedactCase{"SessionWordsStay", "<bets><session>online</session></bets> session=offline",
                   "<bets><session>online</session></bets> session=offline"},
        RedactCase{"EncodedInsideAUrl", "next=https%3A%2F%2Fh%2Fx%3FJSESSIONID%3Dabc%26tid%3Dt1%26k%3D1",
                   "next=https%3A%2F%2Fh%2Fx%3FJSESSIONID%3D***%26tid%3D***%26k%3D1"},
        RedactCase{"CookieHeader", "Cookie: JSESSIONID=abc; theme=dark", "Cookie: JSESSIONID=***; theme=dark"},
        RedactCase{"CaseInsensitive", "Password=x PASSWD=y userPwd=z", "Password=*** PASSWD=*** userPwd=***"},
        RedactCase{"PlainWordsStay", "Please enter a valid username and password.",
                   "Please enter a valid username and password."},
        RedactCase{"EmptyValueStays", "password=&user=bob", "password=&user=bob"},
        RedactCase{"ClosingTagIsNoKey", "<a>x</password> tail", "<a>x</password> tail"},
        RedactCase{"OrdinaryKeysStay", "[SERVER] /state.jsp?table_id=3&vt_id=&user_id=u1&game_id=9",
                   "[SERVER] /state.jsp?table_id=3&vt_id=&user_id=u1&game_id=9"}),
    [](const auto& test) { return std::string(test.param.name); });

class DebugOutputs : public testing::Test {
protected:
    // Declared before the capture, so it is built first and destroyed last; the capture lives
    // entirely within it.
    FreshProcess fresh;
    TraceCapture trace;
};

TEST_F(DebugOutputs, RegisteredSecretsAreBlankedAnywhere) {
    Debug::addSecret("654321");
    // The ampersand and the space make the percent-encoded form a%26b%20c differ from the raw one;
    // both must be found.
    Debug::addSecret("a&b c");
    Debug::addSecret("12");  // too short to register
    Debug::log("operator 654321 in free text, encoded a%26b%20c, raw a&b c, balance 12");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "operator *** in free text, encoded ***, raw ***, balance 12");
}

TEST_F(DebugOutputs, OneEntryPerCallAndTheFileGetsTheRedactedText) {
    // The process id keeps test runs in parallel from writing to the same file.
    const auto path =
        std::filesystem::temp_directory_path() / ("roulette-trace-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Debug::setTraceFile(path.string()));
    // The line breaks belong to the secret value, so they vanish with it and the entry takes a
    // single line in the file.
    Debug::log("[SOCKET] first <password>\n x\n</password>");
    Debug::log("[LOG] ROULETTE - BETS ACCEPTED");
    Debug::setTraceFile("");
    std::ifstream file(path);
    std::string first;
    std::string second;
    std::getline(file, first);
    std::getline(file, second);
    EXPECT_EQ(first, "[SOCKET] first <password>***</password>");
    EXPECT_EQ(second, "[LOG] ROULETTE - BETS ACCEPTED");
    EXPECT_EQ(trace.lines.size(), 2u);
    std::filesystem::remove(path);
    // A path that cannot be opened makes the call return false, but logging goes on and still
    // reaches the capture.
    EXPECT_FALSE(Debug::setTraceFile("/nonexistent-directory/trace.log"));
    Debug::log("still traced");
    EXPECT_EQ(trace.lines.back(), "still traced");
}

// Returns the lines without their line ends. A file that cannot be opened gives an empty list, so
// check for that before using front or back.
std::vector<std::string> linesOf(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A flood of messages keeps the trace within twice its limit: the file is renamed to ".1"
// once full, replacing the one before, and no line is split between the two.
TEST_F(DebugOutputs, TraceFileIsRotatedPastItsLimitWithWholeLines) {
    // A message from number 100 on takes 32 characters and a line end, so 30 of them (990 bytes)
    // fit and one more would make 1023. The thousand messages therefore force many rotations.
    constexpr std::uintmax_t kLimit = 1000;
    const auto path =
        std::filesystem::temp_directory_path() / ("roulette-rotated-" + std::to_string(::getpid()) + ".log");
    const std::filesystem::path older = path.string() + ".1";
    std::filesystem::remove(path);
    std::filesystem::remove(older);
    ASSERT_TRUE(Debug::setTraceFile(path.string(), kLimit));
    for (int i = 0; i < 1000; ++i) {
        Debug::log("[SOCKET] <broadcastBet n=\"" + std::to_string(i) + "\"/>");
    }
    Debug::setTraceFile("");

    EXPECT_LE(std::filesystem::file_size(path), kLimit);
    EXPECT_LE(std::filesystem::file_size(older), kLimit);
    // The older file must be nearly full: the slack of 40 bytes is a little more than one line of
    // 33, so rotation has to wait until the next line no longer fits.
    EXPECT_GT(std::filesystem::file_size(older), kLimit - 40);
    const std::vector<std::string> current = linesOf(path);
    const std::vector<std::string> before = linesOf(older);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(current.back(), "[SOCKET] <broadcastBet n=\"999\"/>");
    // The two files hold the latest lines, one after another, in order.
    const auto number = [](const std::string& line) { return std::stoi(line.substr(line.find('"') + 1)); };
    // stoi stops at the closing quote, which leaves the message number. The last line of the older
    // file must come directly before the first line of the current one, so the rotation between
    // them loses no message.
    EXPECT_EQ(number(before.back()) + 1, number(current.front()));
    for (const auto* lines : {&before, &current}) {
        for (std::size_t i = 1; i < lines->size(); ++i) {
            EXPECT_EQ(number((*lines)[i - 1]) + 1, number((*lines)[i]));
        }
    }
    std::filesystem::remove(path);
    std::filesystem::remove(older);
}

}  // namespace
}  // namespace roulette

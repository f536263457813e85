#include "utilities/Debug.h"

#include "app/FreshProcess.h"
#include "unit/data/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace roulette {
namespace {

struct RedactCase {
    const char* name;
    const char* line;
    const char* expected;
};

class Redaction : public testing::TestWithParam<RedactCase> {};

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
    FreshProcess fresh;
    TraceCapture trace;
};

TEST_F(DebugOutputs, RegisteredSecretsAreBlankedAnywhere) {
    Debug::addSecret("654321");
    Debug::addSecret("a&b c");
    Debug::addSecret("12");  // too short to register
    Debug::log("operator 654321 in free text, encoded a%26b%20c, raw a&b c, balance 12");
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "operator *** in free text, encoded ***, raw ***, balance 12");
}

TEST_F(DebugOutputs, OneEntryPerCallAndTheFileGetsTheRedactedText) {
    const auto path =
        std::filesystem::temp_directory_path() / ("roulette-trace-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(path);
    ASSERT_TRUE(Debug::setTraceFile(path.string()));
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
    EXPECT_FALSE(Debug::setTraceFile("/nonexistent-directory/trace.log"));
    Debug::log("still traced");
    EXPECT_EQ(trace.lines.back(), "still traced");
}

}  // namespace
}  // namespace roulette

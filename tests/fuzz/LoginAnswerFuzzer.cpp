// One of the two login answers from the fuzzer (ROULETTE_FUZZ_ANSWER: 1 the site login, 2 the
// game authentication after a real site answer). Whatever the answer holds, neither the
// password nor the operator's password reaches the trace or the diagnostic text.
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"
#include "login/TwoStageLogin.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/MemoryStorage.h"
#include "platform/testing/VirtualScheduler.h"
#include "utilities/GlobalConfig.h"

namespace {

constexpr const char* kPassword = "fuzzing-Pw-4417";
constexpr const char* kOperatorPassword = "operator-Pw-9032";
constexpr const char* kSiteAnswer =
    "<login><result>OK</result><MemberDetails><GEOCountry>UK</GEOCountry><TRVSessionID>TRV-77aa88bb"
    "</TRVSessionID><MemberId>m42</MemberId><Firstname>Ann</Firstname><Lastname>Lee</Lastname>"
    "<Currency>GBP</Currency><Country>GB</Country><Username>annie</Username><SessionID>SID-1234abcd"
    "</SessionID></MemberDetails></login>";

bool holdsSecret(const std::string& text) {
    return text.find(kPassword) != std::string::npos || text.find(kOperatorPassword) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    FreshProcess fresh;
    bool leaked = false;
    fuzz::quietTrace([&](const std::string& line) { leaked = leaked || holdsSecret(line); });
    GlobalConfig::LOGIN_PATH = "https://site.test/WebServices/Login.aspx";
    GlobalConfig::SERVER_PATH = "https://game.test:8443";
    // iOS players are held to the UK, so the country check runs too.
    GlobalConfig::MOBILE_PLATFORM = "iOS";
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    MemoryStorage storage;
    TwoStageLogin login{http, storage, OperatorCredentials{"0123456789abcdef", kOperatorPassword, "fedcba98"}};
    login.login("annie", kPassword);
    const std::string input = fuzz::text(data, size);
    if (ROULETTE_FUZZ_ANSWER == 2) {
        http.respond(0, FakeHttpTransport::ok(kSiteAnswer));
        clock.runPending();
    }
    http.respond(http.requestCount() - 1, FakeHttpTransport::ok(input));
    clock.runPending();
    fuzz::require(!leaked && !holdsSecret(login.diagnostics()), "no secret in the trace or the diagnostics");
    fuzz::require(!holdsSecret(login.errorLine()), "no secret in the error line");
    return 0;
}

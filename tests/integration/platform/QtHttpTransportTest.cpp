/*
 * Runs QtHttpTransport over real sockets against servers on the loopback address, covering trust,
 * forms, cookies, limits, timeouts and cancellation. Most tests call `get` or `fetch`, which send
 * one request, turn the event loop until the completion has run and hand back an Outcome to check.
 * A raw TCP peer takes the server's place where the answer has to be silent, slow or without a
 * length. Some error texts are compared word for word, so rewording them in the transport means
 * changing them here as well.
 */
#include "platform/qt/QtHttpTransport.h"

#include "support/CallbackRelease.h"
#include "support/LoopbackHttpsServer.h"
#include "support/LoopbackTcpPeer.h"
#include "support/RefusingPort.h"
#include "support/TestCa.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <optional>

namespace roulette {
namespace {

using test::LoopbackHttpsServer;
using test::ServerCertificate;
using test::TestCa;
using test::waitUntil;

// `result` stays empty when no completion came, so tests assert it before reading through it.
struct Outcome {
    std::optional<HttpResult> result;
    int calls = 0;
    bool insideSend = false;
};

// Sends and waits for the completion; records whether it ran inside `send`.
class QtHttpTransportTest : public ::testing::Test {
protected:
    Outcome fetch(HttpTransport& http, const HttpRequest& request) {
        Outcome outcome;
        // True only while `send` is on the stack, so a completion that sees it set was called
        // synchronously.
        bool sending = true;
        http.send(request, owner.token(), [&](const HttpResult& result) {
            outcome.result = result;
            ++outcome.calls;
            // The `||` keeps an early synchronous call on record even if a later call comes from
            // the event loop.
            outcome.insideSend = outcome.insideSend || sending;
        });
        sending = false;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. After a timeout the caller still gets an Outcome, with no result in
        // it.
        EXPECT_TRUE(waitUntil([&] { return outcome.calls > 0; })) << request.url;
        return outcome;
    }
    Outcome get(const std::string& url) { return fetch(transport, HttpRequest{HttpMethod::Get, url, {}}); }

    LoopbackHttpsServer server;
    // This CA file is what makes `server` acceptable; the CaFile cases below show the same server
    // refused without it.
    QtHttpTransport transport{TestCa::instance().caFile()};
    // Declared last and so destroyed first: the owner's token has expired by the time the
    // transport and the server go.
    Lifetime owner;
};

TEST_F(QtHttpTransportTest, GetReturnsTheAnswerOfAServerSignedByTheTrustedCa) {
    server.route("/state.jsp", [](const LoopbackHttpsServer::Request& request) {
        // The table number is copied from the query into the body, so "7" in the answer shows that
        // the query reached the server and that the body came back.
        return LoopbackHttpsServer::Response{.body = "<state><table>" + request.query.at("table") + "</table></state>"};
    });
    const Outcome outcome = get(server.url("/state.jsp?table=7"));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::Completed);
    EXPECT_EQ(outcome.result->status, 200);
    EXPECT_EQ(outcome.result->body, "<state><table>7</table></state>");
    EXPECT_TRUE(outcome.result->succeeded());
    EXPECT_FALSE(outcome.insideSend);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(transport.extraCaCount(), 1);
}

TEST_F(QtHttpTransportTest, FormPostDeliversEveryValueExactlyPlusSignsIncluded) {
    server.route("/login",
                 [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{.body = "ok"}; });
    // These values break if they are sent raw. In form encoding a bare "+" means a space, so
    // "player+one" would arrive as "player one"; "&" and "=" would split the password into further
    // fields, and "%" starts an escape.
    const FormVariables form = {
        {"username", "player+one"}, {"password", "a b&c=d+%"}, {"note", "é ü 漢"}, {"empty", ""}};
    const Outcome outcome = fetch(transport, HttpRequest{HttpMethod::Post, server.url("/login"), form});

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->status, 200);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& received = server.requests()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.form.at("username"), "player+one");
    EXPECT_EQ(received.form.at("password"), "a b&c=d+%");
    EXPECT_EQ(received.form.at("note"), "é ü 漢");
    // `at` throws for a missing key, so an empty value has to be sent as a field and not left out.
    EXPECT_EQ(received.form.at("empty"), "");
}

TEST_F(QtHttpTransportTest, CookieSetByOneAnswerIsSentWithTheNextRequest) {
    server.route("/login", [](const LoopbackHttpsServer::Request&) {
        // Path=/ makes the cookie apply to /balance as well as to /login, and Secure limits it to
        // HTTPS.
        return LoopbackHttpsServer::Response{.body = "ok",
                                             .setCookies = {"JSESSIONID=s3ss10n; Path=/; Secure; HttpOnly"}};
    });
    server.route("/balance", [](const LoopbackHttpsServer::Request& request) {
        // Echoing the cookie lets the test read from the body what the second request carried.
        return LoopbackHttpsServer::Response{.body = request.cookie("JSESSIONID")};
    });
    ASSERT_EQ(get(server.url("/login")).calls, 1);
    const Outcome outcome = get(server.url("/balance"));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->body, "s3ss10n");
    // The first request must go out without a cookie, so the value seen later can only come from
    // the first answer.
    EXPECT_TRUE(server.requests()[0].cookieHeader.empty());
}

struct ErrorStatusCase {
    int status;
    std::string body;
};

// GoogleTest finds PrintTo by argument lookup and uses it to show the parameter in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ErrorStatusCase& answer, std::ostream* out) {
    *out << answer.status;
}

class QtHttpTransportStatusTest : public QtHttpTransportTest, public ::testing::WithParamInterface<ErrorStatusCase> {};

// An error status is still a completed exchange: `outcome` tells whether an answer arrived, and
// `succeeded` whether its status was a good one.
TEST_P(QtHttpTransportStatusTest, AnyHttpAnswerIsCompletedWithItsStatusAndBody) {
    const ErrorStatusCase& answer = GetParam();
    server.route("/doc", [&answer](const LoopbackHttpsServer::Request&) {
        return LoopbackHttpsServer::Response{.status = answer.status, .body = answer.body};
    });
    const Outcome outcome = get(server.url("/doc"));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::Completed);
    EXPECT_EQ(outcome.result->status, answer.status);
    EXPECT_EQ(outcome.result->body, answer.body);
    // Of the cases below, only 204 counts as a success; 403, 404 and 500 do not.
    EXPECT_EQ(outcome.result->succeeded(), answer.status < 300);
    EXPECT_EQ(outcome.calls, 1);
}

// The two empty bodies, one with an error status and one with a success, show that a missing body
// does not turn an answer into a failure.
INSTANTIATE_TEST_SUITE_P(Statuses, QtHttpTransportStatusTest,
                         ::testing::Values(ErrorStatusCase{500, "<error>internal</error>"},
                                           ErrorStatusCase{404, "gone"}, ErrorStatusCase{403, ""},
                                           ErrorStatusCase{204, ""}));

struct UntrustedCase {
    const char* name;
    ServerCertificate certificate;
    const char* reason;  // part of the error text: refused for this reason, not another
};

void PrintTo(const UntrustedCase& untrusted, std::ostream* out) {
    *out << untrusted.name;
}

class QtHttpTransportUntrustedTest : public QtHttpTransportTest, public ::testing::WithParamInterface<UntrustedCase> {};

// A certificate the CA did not sign, one past its end date, or one for another host name is
// refused before a request is sent, whichever of them the server shows.
TEST_P(QtHttpTransportUntrustedTest, ServerCertificateIsASecurityErrorBeforeAnyRequest) {
    // A second server beside the fixture's shows the certificate under test. The transport is the
    // one that trusts the test CA, so the refusal is due to this certificate.
    LoopbackHttpsServer untrusted(GetParam().certificate);
    untrusted.route("/state.jsp", [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{}; });
    const Outcome outcome = get(untrusted.url("/state.jsp"));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::SecurityError);
    // Checking for the reason keeps a case from passing on another fault, such as an expired
    // certificate refused for its host name.
    EXPECT_NE(outcome.result->errorText.find(GetParam().reason), std::string::npos) << outcome.result->errorText;
    // The refusal has to come during the handshake, before a path, cookie or form could reach the
    // server.
    EXPECT_TRUE(untrusted.requests().empty());
    EXPECT_FALSE(outcome.insideSend);
}

INSTANTIATE_TEST_SUITE_P(Certificates, QtHttpTransportUntrustedTest,
                         ::testing::Values(UntrustedCase{"UnknownCa", ServerCertificate::Rogue, "self-signed"},
                                           UntrustedCase{"Expired", ServerCertificate::Expired, "expired"},
                                           UntrustedCase{"OtherHost", ServerCertificate::OtherHost, "host name"}),
                         [](const ::testing::TestParamInfo<UntrustedCase>& param) {
                             // The name becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores, and it must be unique within
                             // the suite.
                             return std::string(param.param.name);
                         });

// `path` is a function and not a string, so the CA is asked for its key file when the case runs,
// not when the cases are registered.
struct CaFileCase {
    const char* name;
    std::string (*path)();
};

void PrintTo(const CaFileCase& ca, std::ostream* out) {
    *out << ca.name;
}

class QtHttpTransportCaFileTest : public QtHttpTransportTest, public ::testing::WithParamInterface<CaFileCase> {};

// No CA file, or one that holds no certificate, leaves the system's trust alone: nothing
// becomes trusted for lack of a certificate.
TEST_P(QtHttpTransportCaFileTest, WithoutTheExtraCaTheTestServerIsRefused) {
    QtHttpTransport withoutTestCa(GetParam().path());
    server.route("/doc", [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{}; });
    const Outcome outcome = fetch(withoutTestCa, HttpRequest{HttpMethod::Get, server.url("/doc"), {}});

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::SecurityError);
    EXPECT_TRUE(server.requests().empty());
    // All three cases must load nothing, including the key file, which exists but holds no
    // certificate.
    EXPECT_EQ(withoutTestCa.extraCaCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    CaFiles, QtHttpTransportCaFileTest,
    ::testing::Values(CaFileCase{"None", [] { return std::string(); }},
                      CaFileCase{"Missing", [] { return std::string("/nonexistent/ca.pem"); }},
                      CaFileCase{"KeyNotCertificate", [] { return TestCa::instance().serverKeyFile(); }}),
    [](const ::testing::TestParamInfo<CaFileCase>& param) { return std::string(param.param.name); });

// The same transport is refused by the rogue server after it talked to the trusted one: a
// kept-alive connection or a cached session must not carry the trust over.
TEST_F(QtHttpTransportTest, TrustIsCheckedForEveryServerOfOneTransport) {
    // The trusted server is asked before and after the rogue one. The first answer gives the
    // transport something to carry over, and the last shows that a refusal does not spoil later
    // requests to the trusted server.
    server.route("/doc", [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{}; });
    LoopbackHttpsServer rogue(ServerCertificate::Rogue);
    rogue.route("/doc", [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{}; });

    EXPECT_EQ(get(server.url("/doc")).result->outcome, HttpOutcome::Completed);
    EXPECT_EQ(get(rogue.url("/doc")).result->outcome, HttpOutcome::SecurityError);
    EXPECT_EQ(get(server.url("/doc")).result->outcome, HttpOutcome::Completed);
}

TEST_F(QtHttpTransportTest, RefusedConnectionIsATransportErrorOnALaterTurn) {
    const test::RefusingPort closed;
    const Outcome outcome = get("https://127.0.0.1:" + std::to_string(closed.port()) + "/doc");

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::TransportError);
    // The whole text is compared, so it is the transport's own fixed wording that counts here.
    EXPECT_EQ(outcome.result->errorText, "connection refused");
    EXPECT_FALSE(outcome.insideSend);
}

TEST_F(QtHttpTransportTest, NonHttpAddressIsRefusedWithoutReadingIt) {
    // Qt's network access manager can open file addresses itself, so the transport has to turn the
    // scheme down. The empty body shows that no content was passed on, and the refusal is still
    // reported after `send` has returned.
    const Outcome outcome = get("file:///etc/hostname");

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::TransportError);
    EXPECT_TRUE(outcome.result->body.empty());
    EXPECT_FALSE(outcome.insideSend);
}

// A peer that accepts and never says a word: over HTTPS the TLS handshake is what waits.
class QtHttpTransportSilentTest : public QtHttpTransportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QtHttpTransportSilentTest, ServerThatNeverAnswersTimesOut) {
    test::LoopbackTcpPeer silent;
    // Only the idle timeout is shortened, which keeps the test quick; the other limits keep their
    // defaults.
    QtHttpTransport impatient(TestCa::instance().caFile(), HttpLimits{.idleTimeout = std::chrono::milliseconds(300)});
    const Outcome outcome =
        fetch(impatient, HttpRequest{HttpMethod::Get,
                                     std::string(GetParam()) + "://127.0.0.1:" + std::to_string(silent.port()) + "/",
                                     {}});

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::TransportError);
    EXPECT_EQ(outcome.result->errorText, "timed out");
}

INSTANTIATE_TEST_SUITE_P(Schemes, QtHttpTransportSilentTest, ::testing::Values("http", "https"),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

// 64 * 1024 is 65536, the number written out in the expected error texts below, so the two must
// change together.
constexpr std::int64_t kBodyLimit = 64 * 1024;

// A plain HTTP peer of the test's own answers once the request has arrived, in parts sent
// `gap` apart; the outcome notes whether the peer was still sending when it came.
class QtHttpTransportPeerTest : public QtHttpTransportTest {
protected:
    struct PeerOutcome {
        std::optional<HttpResult> result;
        // Noted inside the completion, because by the time the test looks at it the peer may have
        // finished.
        bool peerStillSending = false;
    };

    PeerOutcome fetchFromPeer(HttpTransport& http, std::vector<std::string> parts, std::chrono::milliseconds gap) {
        PeerOutcome outcome;
        http.send(HttpRequest{HttpMethod::Get, "http://127.0.0.1:" + std::to_string(peer.port()) + "/doc.xml", {}},
                  owner.token(), [&](const HttpResult& result) {
                      outcome.result = result;
                      outcome.peerStillSending = !peer.allSent();
                  });
        // The blank line ends the request's headers, and a GET has no body, so the whole request
        // has arrived. Answering sooner would send a response to a request not yet made.
        EXPECT_TRUE(waitUntil([&] { return peer.received().find("\r\n\r\n") != std::string::npos; }));
        peer.sendSegments(std::move(parts), gap);
        EXPECT_TRUE(waitUntil([&] { return outcome.result.has_value(); }));
        return outcome;
    }

    test::LoopbackTcpPeer peer;
};

TEST_F(QtHttpTransportPeerTest, BodyWithoutALengthFailsOncePastTheLimitWithoutWaitingForTheRest) {
    QtHttpTransport bounded(TestCa::instance().caFile(), HttpLimits{.maxBodyBytes = kBodyLimit});
    // Without a Content-Length the body lasts until the connection closes, so the size is not
    // known ahead and the limit can only be applied to bytes as they arrive.
    std::vector<std::string> parts = {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"};
    // Four parts of 16 KiB make exactly 65536 bytes, which is still allowed; the fifth goes over.
    // That leaves 59 parts at 10 ms each, over half a second in which the peer is still sending.
    parts.insert(parts.end(), 64, std::string(16 * 1024, 'x'));  // 1 MiB in all
    const PeerOutcome outcome = fetchFromPeer(bounded, std::move(parts), std::chrono::milliseconds(10));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::TransportError);
    EXPECT_EQ(outcome.result->errorText, "answer longer than 65536 bytes");
    // The part already read is not handed over, so a caller cannot take a cut-off document for a
    // whole one.
    EXPECT_TRUE(outcome.result->body.empty());
    EXPECT_TRUE(outcome.peerStillSending);
}

struct AnnouncedBodyCase {
    std::int64_t bytes;
    HttpOutcome outcome;
};

void PrintTo(const AnnouncedBodyCase& body, std::ostream* out) {
    *out << body.bytes << " bytes";
}

class QtHttpTransportBodyLimitTest : public QtHttpTransportTest,
                                     public ::testing::WithParamInterface<AnnouncedBodyCase> {};

TEST_P(QtHttpTransportBodyLimitTest, BodyOfAnnouncedLengthIsReadUpToTheLimit) {
    QtHttpTransport bounded(TestCa::instance().caFile(), HttpLimits{.maxBodyBytes = kBodyLimit});
    // The route captures the body by reference, so it has to live until the answer has been sent.
    const std::string body(static_cast<std::size_t>(GetParam().bytes), 'x');
    server.route("/doc",
                 [&body](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{.body = body}; });
    const Outcome outcome = fetch(bounded, HttpRequest{HttpMethod::Get, server.url("/doc"), {}});

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, GetParam().outcome);
    if (GetParam().outcome == HttpOutcome::Completed) {
        EXPECT_EQ(outcome.result->body.size(), body.size());
    } else {
        EXPECT_EQ(outcome.result->errorText, "answer longer than 65536 bytes");
    }
}

// The limit is inclusive: 65536 bytes complete and 65537 fail. The last case, a hundred times the
// limit, must fail with the same text.
INSTANTIATE_TEST_SUITE_P(Lengths, QtHttpTransportBodyLimitTest,
                         ::testing::Values(AnnouncedBodyCase{kBodyLimit, HttpOutcome::Completed},
                                           AnnouncedBodyCase{kBodyLimit + 1, HttpOutcome::TransportError},
                                           AnnouncedBodyCase{100 * kBodyLimit, HttpOutcome::TransportError}));

// Every byte comes well within the idle timeout, but the answer as a whole misses its deadline.
TEST_F(QtHttpTransportPeerTest, AnswerTricklingInFailsAtTheDeadline) {
    // The idle timeout is the shorter of the two, but it starts again with each byte; the deadline
    // covers the answer as a whole.
    QtHttpTransport punctual(TestCa::instance().caFile(), HttpLimits{.idleTimeout = std::chrono::milliseconds(300),
                                                                     .deadline = std::chrono::milliseconds(500)});
    std::vector<std::string> parts = {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"};
    // One hundred single bytes match the announced length, so the answer would be valid if it were
    // waited for. At 40 ms apart they take about 4 seconds, while 500 ms lets through only about a
    // dozen.
    parts.insert(parts.end(), 100, "x");
    const PeerOutcome outcome = fetchFromPeer(punctual, std::move(parts), std::chrono::milliseconds(40));

    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->outcome, HttpOutcome::TransportError);
    EXPECT_EQ(outcome.result->errorText, "no whole answer within 500 ms");
    EXPECT_TRUE(outcome.peerStillSending);
}

TEST_F(QtHttpTransportTest, CancelledRequestAndRequestOfADeadOwnerNeverComplete) {
    server.route("/doc",
                 [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{.body = "x"}; });
    int cancelledCalls = 0;
    int orphanCalls = 0;
    // Each completion below holds a token in its capture and never uses it. `released` then tells
    // that the completion itself was destroyed, which is stronger than seeing that it has not run
    // yet.
    test::CallbackRelease cancelledCompletion;
    test::CallbackRelease orphanCompletion;
    const auto cancelled =
        transport.send(HttpRequest{HttpMethod::Get, server.url("/doc"), {}}, owner.token(),
                       [&cancelledCalls, held = cancelledCompletion.token()](const HttpResult&) { ++cancelledCalls; });
    auto doomed = std::make_unique<Lifetime>();
    transport.send(HttpRequest{HttpMethod::Get, server.url("/doc"), {}}, doomed->token(),
                   [&orphanCalls, held = orphanCompletion.token()](const HttpResult&) { ++orphanCalls; });
    transport.cancel(cancelled);
    // Cancelling the same request twice must do no harm, as a caller may not know that it is
    // already gone.
    transport.cancel(cancelled);
    // Checked before the event loop turns again: `cancel` itself has to let go of the completion
    // and whatever it captured.
    EXPECT_TRUE(cancelledCompletion.released());
    // The owner dies while its request is in flight. Nobody cancels that request, so its
    // completion may be held until the answer comes, and must then be dropped without being
    // called.
    doomed.reset();

    // A later request on the same transport completes, and the orphan's answer is let go
    // once it arrived: neither completion can run any more.
    const Outcome last = get(server.url("/doc"));
    EXPECT_EQ(last.calls, 1);
    // The orphan's answer may arrive after the one to the later request, so its release has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return orphanCompletion.released(); }));
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(orphanCalls, 0);
    EXPECT_EQ(last.calls, 1);
}

TEST_F(QtHttpTransportTest, DestroyingTheTransportWithRequestsInFlightReportsNothing) {
    server.route("/doc",
                 [](const LoopbackHttpsServer::Request&) { return LoopbackHttpsServer::Response{.body = "x"}; });
    // Declared outside the block, with the two release markers, because they are read after the
    // transport has gone.
    int calls = 0;
    test::CallbackRelease network;
    test::CallbackRelease refused;
    {
        QtHttpTransport shortLived(TestCa::instance().caFile());
        shortLived.send(HttpRequest{HttpMethod::Get, server.url("/doc"), {}}, owner.token(),
                        [&calls, held = network.token()](const HttpResult&) { ++calls; });
        // The refused address is a second kind of pending work: its completion waits for a later
        // turn of the event loop without any network reply, and the destructor has to drop that
        // one too.
        shortLived.send(HttpRequest{HttpMethod::Get, "file:///etc/hostname", {}}, owner.token(),
                        [&calls, held = refused.token()](const HttpResult&) { ++calls; });
    }
    // No event loop turn lies between the end of the block and these checks, so the transport's
    // destruction alone must free both completions.
    EXPECT_TRUE(network.released());
    EXPECT_TRUE(refused.released());
    // The event loop goes on without the transport: a later request elsewhere completes.
    EXPECT_EQ(get(server.url("/doc")).calls, 1);
    // Checked after `get` has turned the event loop, so a call left queued by the destroyed
    // transport would have had its chance to run and be counted.
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace roulette

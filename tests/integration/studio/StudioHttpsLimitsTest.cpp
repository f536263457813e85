// The casino web server against clients that abandon TLS handshakes, send endless headers
// or bodies, or hold connections open without a word.

#include "StudioProcess.h"

#include "security/TlsMaterial.h"
#include "support/WaitUntil.h"
#include "web/HttpEndpoint.h"
#include "web/RequestLimiter.h"

#include <QHostAddress>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace roulette::test {
namespace {

using namespace std::chrono_literals;
using studio::HttpLimits;
using studio::RequestLimiter;

// The first bytes of a TLS ClientHello record, cut off: the server waits for the rest.
const QByteArray kPartialClientHello = QByteArray::fromHex("16030100c8010000c40303") + QByteArray(20, '\x5a');

// A TLS client that trusts the CA in `caFile` and reads raw HTTP answers.
class TlsClient {
public:
    TlsClient(quint16 port, const QString& caFile) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(QSslCertificate::fromPath(caFile));
        socket.setSslConfiguration(configuration);
        QObject::connect(&socket, &QSslSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    }
    [[nodiscard]] bool waitEncrypted() {
        // Also stops when the socket is closed, so a refused handshake returns false at once
        // instead of using up the five seconds.
        return waitUntil([this] { return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState; },
                         5s) &&
               socket.isEncrypted();
    }
    void send(const QByteArray& bytes) { socket.write(bytes); }
    [[nodiscard]] bool waitClosed(std::chrono::milliseconds timeout = 5s) {
        return waitUntil([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeout);
    }
    // The status line of the first answer, once it has come in full; empty on timeout.
    [[nodiscard]] QByteArray statusLine() {
        (void)waitUntil([this] { return received.contains("\r\n\r\n"); }, 5s);
        return received.left(received.indexOf("\r\n"));
    }

    QSslSocket socket;
    // Everything received on the connection, never cleared, so a test can count several answers in
    // it.
    QByteArray received;
};

// HTTP/1.1 without a Connection header asks for the connection to stay open, which the tests
// sending several requests over one socket rely on.
QByteArray get(const QByteArray& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// One hostile way of leaving a connection before its TLS handshake has finished.
enum class Abandon { CloseAtOnce, ClientHelloThenClose, SilentThenClose, Reset };

struct AbandonCase {
    const char* name;
    Abandon how;
};

class StudioAbandonedHandshakes : public testing::TestWithParam<AbandonCase> {
protected:
    void SetUp() override { studio.start(); }
    StudioProcess studio;
};

// Qt's own TLS listener stopped completing handshakes after 30 of these.
TEST_P(StudioAbandonedHandshakes, ServerKeepsServing) {
    // Keeps the silent sockets open beyond their turn of the loop. A socket that is not moved here
    // is destroyed, and so closed, when its turn ends.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, studio.httpsPort());
        ASSERT_TRUE(socket->waitForConnected(2000));
        switch (GetParam().how) {
            case Abandon::CloseAtOnce:
                socket->disconnectFromHost();
                break;
            case Abandon::ClientHelloThenClose:
                socket->write(kPartialClientHello);
                // write() only fills a buffer and no event loop runs in this loop, so the bytes
                // are pushed out before the socket is closed and destroyed.
                ASSERT_TRUE(socket->waitForBytesWritten(2000));
                socket->disconnectFromHost();
                break;
            case Abandon::SilentThenClose:
                held.push_back(std::move(socket));
                // Continues the for loop, not the switch; the local pointer is empty after the
                // move.
                continue;
            case Abandon::Reset:
                socket->setSocketOption(QAbstractSocket::KeepAliveOption, 0);
                socket->abort();
                break;
        }
    }
    // Lets time pass so that the server can meet the abandoned connections, and in the silent case
    // so that all 100 are open together before they close.
    runEventLoopFor(200ms);
    held.clear();  // all of them close together
    runEventLoopFor(200ms);

    StudioProcess::Casino casino(studio);
    const StudioProcess::Reply reply = casino.get(QStringLiteral("/player/games/assets/settings.xml"));
    EXPECT_EQ(reply.status, 200);
    // A handshake on a fresh connection, checked apart from the request above.
    TlsClient late(studio.httpsPort(), studio.caFile());
    EXPECT_TRUE(late.waitEncrypted());
}

INSTANTIATE_TEST_SUITE_P(Cases, StudioAbandonedHandshakes,
                         testing::Values(AbandonCase{"CloseAtOnce", Abandon::CloseAtOnce},
                                         AbandonCase{"ClientHelloThenClose", Abandon::ClientHelloThenClose},
                                         AbandonCase{"SilentThenClose", Abandon::SilentThenClose},
                                         AbandonCase{"Reset", Abandon::Reset}),
                         [](const auto& param) { return std::string(param.param.name); });

// An HTTPS endpoint in the test process with short timeouts, answering "ok" to everything.
class HttpsEndpointLimits : public testing::Test {
protected:
    // Short enough for the tests to wait out. Sums below depend on them: eight handshakes at once,
    // 300 ms for each, and 400 ms of silence on a connection.
    static constexpr int kHandshakeMs = 300;
    static constexpr int kIdleMs = 400;
    static constexpr int kMaxHandshakes = 8;

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        studio::TlsMaterial tls(folder.path());
        QString error;
        ASSERT_TRUE(tls.ensure({QStringLiteral("127.0.0.1")}, &error)) << error.toStdString();
        const auto configuration = tls.serverConfiguration(&error);
        ASSERT_TRUE(configuration) << error.toStdString();
        tlsConfiguration = *configuration;
        HttpLimits limits;
        limits.handshakeTimeoutMs = kHandshakeMs;
        limits.idleTimeoutMs = kIdleMs;
        limits.maxHandshakes = kMaxHandshakes;
        port = listen(limits);
        ASSERT_NE(port, 0);
        caFile = tls.caCertificatePath();
    }

    // Another endpoint with these limits; its port.
    quint16 listen(const HttpLimits& limits) {
        // Earlier endpoints stay in the vector and keep running, so a test can open one with its
        // own limits beside the one from SetUp.
        endpoints.push_back(std::make_unique<studio::HttpEndpoint>(
            [](const studio::HttpRequest&) { return studio::HttpReply::text(200, "ok\n"); }, nullptr, nullptr, &parent,
            limits));
        endpoints.back()->useTls(tlsConfiguration);
        // Port 0 lets the system pick a free port. A returned 0 means that listening failed, which
        // callers check.
        return endpoints.back()->listen(QHostAddress::LocalHost, 0);
    }

    // Opens a new connection for every call, so it also shows that the server still accepts
    // handshakes. The text for a failed handshake equals no status line and makes the cause
    // visible in a failed comparison.
    [[nodiscard]] QByteArray answerTo(const QByteArray& request) {
        TlsClient client(port, caFile);
        if (!client.waitEncrypted())
            return "(no handshake)";
        client.send(request);
        return client.statusLine();
    }

    QTemporaryDir folder;
    // Declared before the endpoints, which are given a pointer to it, so that they are destroyed
    // first.
    QObject parent;
    QSslConfiguration tlsConfiguration;
    std::vector<std::unique_ptr<studio::HttpEndpoint>> endpoints;
    quint16 port = 0;
    QString caFile;
};

TEST_F(HttpsEndpointLimits, SilentHandshakesAreDroppedAtTheirDeadlineAndTheOldestGoFirst) {
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    // With eight handshakes allowed at once, twelve of these twenty start out waiting.
    for (int i = 0; i < 20; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
        silent.back()->write(kPartialClientHello);
    }
    // Past the limit of 8 handshakes under way the others wait their turn; the oldest meet their
    // deadline first.
    ASSERT_TRUE(waitUntil([&] { return silent.front()->state() == QAbstractSocket::UnconnectedState; }, 2s));
    EXPECT_EQ(answerTo(get("/")), "HTTP/1.1 200 OK");
    // Even if the sockets went in turns of 8, 8 and 4, three deadlines of 300 ms make 900 ms, well
    // inside the 3 s allowed.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const auto& socket : silent) {
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    return false;
            }
            return true;
        },
        3s));
}

// A full table's bets open their connections together: beyond the handshakes allowed at once
// they wait their turn, and none is dropped for a newer one.
TEST_F(HttpsEndpointLimits, ACrowdBeyondTheHandshakeLimitWaitsItsTurnAndEveryoneIsServed) {
    // Forty clients for eight places. They are held by pointer because a QSslSocket can be neither
    // copied nor moved, and the ready-read handler keeps the client's address.
    std::vector<std::unique_ptr<TlsClient>> crowd;
    for (int i = 0; i < 5 * kMaxHandshakes; ++i)
        crowd.push_back(std::make_unique<TlsClient>(port, caFile));
    // All connections were started before the first wait, and waiting for one client runs the
    // event loop for the others too, so the handshakes really compete.
    for (const auto& client : crowd) {
        ASSERT_TRUE(client->waitEncrypted());
        client->send(get("/"));
    }
    for (const auto& client : crowd)
        EXPECT_EQ(client->statusLine(), "HTTP/1.1 200 OK");
}

// Silent connections holding every place give them up to newcomers once stalled, long before
// their own deadline.
TEST_F(HttpsEndpointLimits, StalledHandshakesMakeRoomForANewcomer) {
    HttpLimits limits;
    limits.maxHandshakes = 4;
    limits.handshakeStallMs = 200;
    // Longer than the newcomer is willing to wait, which is 5 s. If it gets in, the places were
    // freed by the 200 ms stall limit and not by this deadline.
    limits.handshakeTimeoutMs = 60000;
    const quint16 patient = listen(limits);
    ASSERT_NE(patient, 0);
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    // Exactly as many silent connections as there are places, so the newcomer finds none free.
    for (int i = 0; i < limits.maxHandshakes; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, patient);
        ASSERT_TRUE(silent.back()->waitForConnected(2000));
        silent.back()->write(kPartialClientHello);
    }
    // Twice the stall limit, 400 ms, so every silent handshake counts as stalled before the
    // newcomer arrives.
    runEventLoopFor(std::chrono::milliseconds(2 * limits.handshakeStallMs));
    TlsClient newcomer(patient, caFile);
    EXPECT_TRUE(newcomer.waitEncrypted());
    EXPECT_TRUE(waitUntil([&] { return silent.front()->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(HttpsEndpointLimits, IdleConnectionIsClosedAndABusyOneIsNot) {
    TlsClient idle(port, caFile);
    ASSERT_TRUE(idle.waitEncrypted());
    TlsClient busy(port, caFile);
    ASSERT_TRUE(busy.waitEncrypted());
    // Four requests 200 ms apart cover 800 ms, twice the idle limit, though no single gap reaches
    // it. The busy connection survives only if each request restarts the idle time.
    for (int i = 0; i < 4; ++i) {
        busy.send(get("/"));
        runEventLoopFor(std::chrono::milliseconds(kIdleMs / 2));
    }
    EXPECT_TRUE(idle.waitClosed());
    EXPECT_EQ(busy.socket.state(), QAbstractSocket::ConnectedState);
    // Four answers on one socket show that it was the same connection throughout.
    EXPECT_EQ(busy.received.count("HTTP/1.1 200 OK"), 4);
}

TEST_F(HttpsEndpointLimits, HeaderWithoutEndIsRefusedAndTheServerStaysResponsive) {
    TlsClient endless(port, caFile);
    ASSERT_TRUE(endless.waitEncrypted());
    // Eight MiB of a single field with no blank line, so the header never ends and the server has
    // to refuse by size.
    endless.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Filler: " + QByteArray(8 << 20, 'a'));
    EXPECT_EQ(endless.statusLine(), "HTTP/1.1 431 Request Header Fields Too Large");
    EXPECT_TRUE(endless.waitClosed());
    EXPECT_EQ(answerTo(get("/")), "HTTP/1.1 200 OK");
}

// One raw request and the status line expected for it. Requests just inside a limit are listed
// too, so that a limit set too tight also fails.
struct RefusalCase {
    const char* name;
    QByteArray request;
    QByteArray status;
};

class HttpsEndpointRefusals : public HttpsEndpointLimits, public testing::WithParamInterface<RefusalCase> {};

TEST_P(HttpsEndpointRefusals, AnswerAndClose) {
    EXPECT_EQ(answerTo(GetParam().request), GetParam().status);
}

// Left without the closing blank line, so that each case can add the field describing its body and
// then end the header itself.
const QByteArray kPost = "POST /player/logging.jsp HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// The longest passing header has 27 bytes around its filler of the limit less 40, so it ends 13
// bytes below the limit. Ten thousand fields of 8 bytes make 80000 bytes out of short lines. The
// oversized body declares 50 MiB but sends 1000 bytes, so the refusal must come from the declared
// length. A chunked body declares no length and gets 411. The last body is exactly its declared 5
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpsEndpointRefusals,
    testing::Values(
        RefusalCase{"LongestHeaderPasses",
                    "GET /" + QByteArray(HttpLimits{}.maxHeaderBytes - 40, 'a') + " HTTP/1.1\r\nHost: 1\r\n\r\n",
                    "HTTP/1.1 200 OK"},
        RefusalCase{"LongRequestLine", get("/" + QByteArray(HttpLimits{}.maxHeaderBytes, 'a')),
                    "HTTP/1.1 431 Request Header Fields Too Large"},
        RefusalCase{"ManyFields", "GET / HTTP/1.1\r\n" + QByteArray("X-A: b\r\n").repeated(10000) + "\r\n",
                    "HTTP/1.1 431 Request Header Fields Too Large"},
        RefusalCase{"BodyOverTheLimit", kPost + "Content-Length: 52428800\r\n\r\n" + QByteArray(1000, 'a'),
                    "HTTP/1.1 413 Content Too Large"},
        RefusalCase{"ChunkedBody", kPost + "Transfer-Encoding: chunked\r\n\r\n10\r\n", "HTTP/1.1 411 Length Required"},
        RefusalCase{"BodyWithinTheLimit", kPost + "Content-Length: 5\r\n\r\na=b&c", "HTTP/1.1 200 OK"}),
    [](const auto& param) { return std::string(param.param.name); });

// The limiter on its own: requests in a row, split anywhere.
TEST(RequestLimiter, FollowsRequestsAcrossFragmentsAndBodies) {
    // The headers are 28, 40 and 19 bytes long, so the second one exactly fills the limit of 40
    // used below. Its body is six line ends, 12 bytes, exactly the body limit, and looks like the
    // end of a header to a parser that loses count.
    const QByteArray stream =
        "GET /a HTTP/1.1\r\nHost: x\r\n\r\n"
        "POST /b HTTP/1.1\r\nContent-Length: 12\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        "GET /c HTTP/1.1\r\n\r\n";
    // Pieces of 1, 3 and 7 bytes split line ends and the step from header to body at different
    // places, while 1000 passes all 99 bytes at once.
    for (qsizetype step : {1, 3, 7, 1000}) {
        RequestLimiter limiter(40, 12);
        for (qsizetype at = 0; at < stream.size(); at += step)
            ASSERT_EQ(limiter.feed(stream.mid(at, step)), RequestLimiter::Verdict::Within) << step;
        // The body's blank lines were body, not headers: the next header still has room.
        EXPECT_EQ(limiter.feed("GET /" + QByteArray(20, 'd')), RequestLimiter::Verdict::Within);
        // The unfinished header had 25 bytes; these 20 make 45, over the limit of 40.
        EXPECT_EQ(limiter.feed(QByteArray(20, 'd')), RequestLimiter::Verdict::HeaderTooLarge);
        // The verdict is final: ending the header afterwards does not bring the limiter back to
        // Within.
        EXPECT_EQ(limiter.feed("\r\n\r\n"), RequestLimiter::Verdict::HeaderTooLarge);
    }
}

}  // namespace
}  // namespace roulette::test

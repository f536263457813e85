// The studio's control API with an authorised request from the fuzzer: its first line is the
// method and the target ("POST /faults?x=1"), the rest the body. The wallet is a real one in
// SQLite with one real-play account; the table's part answers as a table between games.
#include "control/ControlRoutes.h"
#include "fuzz/FuzzSupport.h"
#include "security/PlayerIds.h"
#include "wallet/Wallet.h"
#include "wallet/WalletDatabase.h"
#include "web/FaultInjector.h"
#include "web/RemoteLog.h"
#include "web/RequestLog.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <memory>
#include <optional>

namespace {

using namespace roulette::studio;

const QString kToken = QStringLiteral("control-token-for-fuzzing");

// The wallet is a pointer because it can only be built once the database has been opened. It is
// declared after the database it works on, so it would also be destroyed first.
struct Setup {
    WalletDatabase database;
    std::unique_ptr<Wallet> wallet;
    PlayerIds ids{"player-id-key-for-fuzzing-0123456789"};
    RequestLog requests;
    RemoteLog remoteLog;
};

// Made once in LLVMFuzzerInitialize and kept for the whole process, so what one input changes in
// the wallet or the logs is still there for the next.
Setup* setup = nullptr;

}  // namespace

// libFuzzer calls this once before the first input. The application object is static because it
// must outlive this call, and a set-up that fails aborts instead of fuzzing without an account.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    setup = new Setup;
    QString error;
    if (!setup->database.open(QStringLiteral(":memory:"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    setup->wallet = std::make_unique<Wallet>(setup->database, Money::whole(1000));
    if (!setup->wallet->addAccount(QStringLiteral("annie"), QStringLiteral("annie-password-1"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}

// "POST /faults?x=1", a newline and "{}" become method POST, path /faults, raw query x=1 and body
// {}. Without a newline the body is empty; without a blank the whole line is the method and the
// path is empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QByteArray line = lineEnd < 0 ? input : input.left(lineEnd);
    const qsizetype blank = line.indexOf(' ');
    HttpRequest request;
    request.method = QString::fromLatin1(blank < 0 ? line : line.left(blank));
    const QByteArray target = blank < 0 ? QByteArray() : line.mid(blank + 1);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
    request.rawQuery = question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1));
    // Latin-1 maps each byte to one character and back, so decodeForm gets the fuzzer's query
    // bytes unchanged.
    request.query = decodeForm(request.rawQuery.toLatin1());
    request.body = lineEnd < 0 ? QByteArray() : input.mid(lineEnd + 1);
    request.authorization = "Bearer " + kToken.toLatin1();
    request.peer = QStringLiteral("127.0.0.1");

    // A fresh table part and fault list each time; the wallet and the logs carry on.
    FaultInjector faults;
    // Filled through the reference that queueResults captures, and replaced by each call. It stays
    // empty when the request queues nothing, and the range check at the end then has nothing to
    // test.
    QList<int> queued;
    ControlRoutes::Table table;
    table.phase = [] {
        return QJsonObject{{QStringLiteral("phase"), QStringLiteral("pause")},
                           {QStringLiteral("game_id"), QStringLiteral("42")}};
    };
    table.camera = [] { return QJsonObject{{QStringLiteral("camera"), false}}; };
    table.games = [](int count) {
        // Checked inside the callback, so a count outside 1 to 10000 stops the run at the moment
        // the routes pass it on.
        roulette::fuzz::require(count >= 1 && count <= 10000, "the games asked for are bounded");
        return QJsonArray{};
    };
    table.queueResults = [&](const QList<int>& results) { queued = results; };
    table.cancelGame = [] {};
    table.dropConnections = [] {};
    table.acceptConnections = [](bool, int) {};
    table.rtmpRunning = [](bool, QString*) -> std::optional<bool> { return std::nullopt; };
    table.handshakesDone = [] { return 0; };
    ControlRoutes routes{kToken, table, faults, *setup->wallet, setup->ids, setup->requests, setup->remoteLog};
    const HttpReply reply = routes.handle(request);
    roulette::fuzz::require(reply.status >= 200 && reply.status < 600, "an answer has an HTTP status");
    // The numbers of a single-zero wheel, 0 to 36; a queued 37 or -1 aborts the run.
    for (const int result : queued) {
        roulette::fuzz::require(result >= 0 && result <= 36, "only results are queued");
    }
    (void)faults.describe();
    return 0;
}

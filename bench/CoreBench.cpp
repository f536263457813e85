// Costs of the client's plain C++ paths that run for every trace line, every game message and
// every bet batch.
#include "games/BetBatch.h"
#include "net/SocketManager.h"
#include "net/XmlMessage.h"
#include "platform/DocumentLoader.h"
#include "platform/XmlSocket.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/VirtualScheduler.h"
#include "tables/BetSpotCatalogue.h"
#include "utilities/Debug.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace roulette::bench {
namespace {

// Messages of one game round as the game server sends them.
const std::string kGameState = "<gamestate id=\"2026122300417\">BETS_OPEN</gamestate>";
const std::string kTimer = "<timer id=\"2026122300417\">25</timer>";
const std::string kWinnings =
    "<command channel=\"table-t5\"><broadcastBet color=\"#FFAF32\" win=\"350\" user_name=\"lucky.pla..\" "
    "user_id=\"u4471\" game_id=\"2026122300417\" table_id=\"t5\" vtid=\"vt-0093-41\" casino_id=\"c1\"/></command>";

// The place-bets address of a full table: every spot of the catalogue with a stake.
std::string fullTablePlaceBets() {
    std::string line = "BALANCE CALL: /cgibin/roulette/placebets.jsp?JSESSIONID=7f3a9c01d2e4b5a6&tid=t5&gameid=1001";
    for (int index : BetSpotCatalogue::spotIndices()) {
        line.append("&").append(std::to_string(index)).append("=5");
    }
    return line + "&noOfBets=37";
}

// Secrets the client registers at run time: operator credentials and the session id.
void registerSecrets() {
    Debug::clearSecrets();
    Debug::addSecret("operator-7731");
    Debug::addSecret("s3cr3t pass+word");
    Debug::addSecret("7f3a9c01d2e4b5a6");
}

void redactLine(benchmark::State& state, const std::string& line) {
    registerSecrets();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Debug::redact(line));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
    Debug::clearSecrets();
}
BENCHMARK_CAPTURE(redactLine, SocketData, "[SOCKET] DATA: " + kGameState);
BENCHMARK_CAPTURE(redactLine, SocketWinnings, "[SOCKET] DATA: " + kWinnings);
BENCHMARK_CAPTURE(redactLine, RealPlayUrl,
                  std::string("REAL PLAY URL: https://casino.test:8443/player/mobileGameLauncher.jsp?client=generic"
                              "&version=black&aid=aff1&username=lucky.player&session_id=7f3a9c01d2e4b5a6"));
BENCHMARK_CAPTURE(redactLine, FullTablePlaceBets, fullTablePlaceBets());

// The whole trace call (redaction and hand-over to a sink) with standard error off.
void traceLine(benchmark::State& state) {
    registerSecrets();
    Debug::setStandardErrorEnabled(false);
    std::size_t delivered = 0;
    Debug::setSink([&delivered](const std::string& line) { delivered += line.size(); });
    const std::string line = "[SOCKET] DATA: " + kWinnings;
    for (auto _ : state) {
        Debug::log(line);
    }
    benchmark::DoNotOptimize(delivered);
    Debug::setSink(nullptr);
    Debug::clearSecrets();
}
BENCHMARK(traceLine);

// One read of the socket carrying one message: framing, then the safe parse into a document.
void frameAndParse(benchmark::State& state, const std::string& message) {
    const std::string bytes = message + '\0';
    ZeroByteFramer framer;
    std::size_t roots = 0;
    for (auto _ : state) {
        const auto result = framer.feed(bytes.data(), bytes.size(), [&roots](std::string text) {
            auto document = std::make_shared<pugi::xml_document>();
            if (parseXml(*document, text)) {
                roots += XmlMessage(std::move(document)).localName().size();
            }
        });
        benchmark::DoNotOptimize(result);
    }
    if (roots == 0) {
        state.SkipWithError("no message parsed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK_CAPTURE(frameAndParse, GameState, kGameState);
BENCHMARK_CAPTURE(frameAndParse, Winnings, kWinnings);

// Framing alone for a read that holds a whole round of messages at once.
void frameRound(benchmark::State& state) {
    std::string bytes;
    for (const std::string* message : {&kGameState, &kTimer, &kWinnings, &kGameState}) {
        bytes += *message + '\0';
    }
    ZeroByteFramer framer;
    std::size_t count = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(framer.feed(bytes.data(), bytes.size(), [&count](std::string) { ++count; }));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(count));
}
BENCHMARK(frameRound);

// A socket manager that counts the messages it is handed.
class CountingManager : public SocketManager {
public:
    using SocketManager::SocketManager;
    std::size_t processed = 0;

protected:
    void processSocketMessages(const XmlMessage& message) override { processed += message.element() ? 1 : 0; }
};

// A message from arrival on the socket to the game logic's hook: the trace line with its
// redaction, the queue, the parse.
void receiveThroughSocketManager(benchmark::State& state) {
    registerSecrets();
    Debug::setStandardErrorEnabled(false);
    Debug::setSink(nullptr);
    VirtualScheduler scheduler;
    auto owned = std::make_unique<FakeXmlSocket>(scheduler);
    FakeXmlSocket* socket = owned.get();
    CountingManager manager(scheduler, std::move(owned));
    manager.connectToSocket("127.0.0.1", 5654);
    socket->acceptConnect();
    scheduler.runPending();
    for (auto _ : state) {
        socket->receive(kWinnings);
        scheduler.advance(SocketManager::kProcessingDelay);
    }
    if (manager.processed != static_cast<std::size_t>(state.iterations())) {
        state.SkipWithError("messages lost");
    }
    Debug::clearSecrets();
}
BENCHMARK(receiveThroughSocketManager);

std::vector<BetBatch::Entry> entriesFor(const std::vector<int>& indices) {
    std::vector<BetBatch::Entry> entries;
    for (int index : indices) {
        entries.push_back({index, 5, 1});
    }
    return entries;
}

void betBatch(benchmark::State& state, const std::vector<int>& indices) {
    const std::vector<BetBatch::Entry> entries = entriesFor(indices);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BetBatch::build(entries));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entries.size()));
}
// Every spot of the catalogue holds a stake.
BENCHMARK_CAPTURE(betBatch, FullTable, BetSpotCatalogue::spotIndices());
// A typical round: a few straights, a split, a corner, a dozen and red.
BENCHMARK_CAPTURE(betBatch, TypicalRound, std::vector<int>{2, 9, 19, 36, 52, 109, 43, 48});

}  // namespace
}  // namespace roulette::bench

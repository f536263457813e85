// The game channel's bytes as the socket receives them: cut into messages at zero bytes, in
// reads of a size the first byte picks, each message handed to the roulette channel, whose
// dispatcher raises its events and whose timer rule opens and closes the games. Time then
// runs on past every timer a message could have set.
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"
#include "games/GameController.h"
#include "platform/EventNames.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/VirtualScheduler.h"
#include "utilities/GlobalConfig.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    if (size == 0) {
        return 0;
    }
    FreshProcess fresh;
    fuzz::quietTrace();
    GlobalConfig::USER_ID = "u42";
    GlobalConfig::GAME = "roulette";
    GlobalConfig::TABLE_ID = "7";
    VirtualScheduler clock;
    auto made = std::make_unique<FakeXmlSocket>(clock);
    FakeXmlSocket* socket = made.get();
    GameController channel{clock, std::move(made)};
    int opened = 0;
    int closed = 0;
    channel.addEventListener(events::kStartGame, [&](const EventParams&) {
        // The timer rule: a game opens only while none is open.
        fuzz::require(opened == closed, "a game opens only after the last one closed");
        ++opened;
    });
    channel.addEventListener(events::kEndBetting, [&](const EventParams&) { ++closed; });
    channel.connectToSocket("game.test", 5654);
    socket->acceptConnect();
    clock.runPending();

    const std::size_t chunk = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data) + 1;
    const std::size_t length = size - 1;
    // A small limit, so an endless message is met within the fuzzer's input sizes.
    ZeroByteFramer framer{2048};
    for (std::size_t at = 0; at < length && channel.socketOpen(); at += chunk) {
        std::vector<std::string> messages;
        const auto result = framer.feed(bytes + at, std::min(chunk, length - at),
                                        [&](std::string message) { messages.push_back(std::move(message)); });
        for (const std::string& message : messages) {
            socket->receive(message);
            clock.runPending();
            clock.advance(SocketManager::kProcessingDelay);
        }
        if (result == ZeroByteFramer::Result::Overflow) {
            socket->failTransport("message too long");
            clock.runPending();
        }
    }
    clock.advance(std::int64_t{10} * 60 * 1000);
    return 0;
}

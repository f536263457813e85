#pragma once

#include "games/NoticeBanner.h"
#include "net/SocketManager.h"

namespace roulette {

// The banner over the betting table while the game channel is down. It follows the channel's
// progress: shown while the channel reconnects ("Connection to the game lost", "Restoring it:
// attempt 3 of 20", "Bets cannot be placed until it is back.") and after its last attempt (the
// connection could not be restored), hidden once the channel is open; the other states change
// nothing. Before the first attempt of a cycle the attempt named is the first, the one to
// come. Texts from the language store, English where it has none.
class ConnectionBanner : public NoticeBanner {
public:
    static constexpr double kWidth = 440;

    explicit ConnectionBanner(double width = kWidth, QGraphicsItem* parent = nullptr);

    void follow(const SocketManager::Progress& progress);
    // Whether the channel, as last followed, is down (reconnecting or given up).
    [[nodiscard]] bool channelDown() const { return shown(); }
};

}  // namespace roulette

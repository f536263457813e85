#pragma once

#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <map>

namespace roulette {

// Per-frame work at the stage frame rate (30 frames a second), on the Scheduler, so it
// runs under virtual time in tests. It ticks only while someone is subscribed: an idle
// screen costs nothing. Subscribers are called in the order they subscribed; one that
// unsubscribes during a tick is not called by it any more.
class FrameTicker {
public:
    static constexpr int kFramesPerSecond = 30;
    using SubscriptionId = std::uint64_t;
    // Receives the scheduler's time of the frame in milliseconds.
    using FrameCallback = std::function<void(std::int64_t nowMs)>;

    explicit FrameTicker(Scheduler& clock) : scheduler(clock) {}
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;
    ~FrameTicker();

    SubscriptionId subscribe(OwnerToken owner, FrameCallback callback);
    void unsubscribe(SubscriptionId id);
    [[nodiscard]] bool active() const { return !subscribers.empty(); }
    [[nodiscard]] Scheduler& clock() const { return scheduler; }

private:
    void armNextFrame();
    void frame();

    struct Subscriber {
        OwnerToken owner;
        FrameCallback callback;
    };
    Scheduler& scheduler;
    std::map<SubscriptionId, Subscriber> subscribers;
    SubscriptionId nextId = 1;
    Scheduler::TaskId pending = 0;
    std::int64_t firstFrameMs = 0;
    std::int64_t frameNumber = 0;
    Lifetime lifetime;
};

}  // namespace roulette

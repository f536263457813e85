#include "platform/FrameTicker.h"

#include <algorithm>
#include <vector>

namespace roulette {

namespace {

// Time of frame `n` after the first one: computed from the frame number, not by adding a
// rounded period each frame, so the ticker does not drift.
std::int64_t frameOffsetMs(std::int64_t n) {
    return (n * 1000 + FrameTicker::kFramesPerSecond / 2) / FrameTicker::kFramesPerSecond;
}

}  // namespace

FrameTicker::~FrameTicker() {
    if (pending != 0) {
        scheduler.cancel(pending);
    }
}

FrameTicker::SubscriptionId FrameTicker::subscribe(OwnerToken owner, FrameCallback callback) {
    const SubscriptionId id = nextId++;
    subscribers.emplace(id, Subscriber{std::move(owner), std::move(callback)});
    if (pending == 0) {
        firstFrameMs = scheduler.nowMs();
        frameNumber = 1;
        armNextFrame();
    }
    return id;
}

void FrameTicker::unsubscribe(SubscriptionId id) {
    subscribers.erase(id);
    if (subscribers.empty() && pending != 0) {
        scheduler.cancel(pending);
        pending = 0;
    }
}

void FrameTicker::armNextFrame() {
    const std::int64_t now = scheduler.nowMs();
    std::int64_t due = firstFrameMs + frameOffsetMs(frameNumber);
    if (due <= now) {
        // Frames missed by a late turn are skipped, not replayed in a burst.
        frameNumber = (now - firstFrameMs) * kFramesPerSecond / 1000 + 1;
        due = firstFrameMs + frameOffsetMs(frameNumber);
        while (due <= now) {
            ++frameNumber;
            due = firstFrameMs + frameOffsetMs(frameNumber);
        }
    }
    pending = scheduler.schedule(Milliseconds(due - now), lifetime.token(), [this] { frame(); });
}

void FrameTicker::frame() {
    // `pending` keeps this frame's task id while the subscribers run, so one subscribing
    // meanwhile joins the running sequence instead of restarting it.
    const Scheduler::TaskId running = pending;
    ++frameNumber;
    std::vector<SubscriptionId> ids;
    ids.reserve(subscribers.size());
    for (const auto& [id, subscriber] : subscribers) {
        ids.push_back(id);
    }
    const std::int64_t now = scheduler.nowMs();
    const OwnerToken alive = lifetime.token();
    for (const SubscriptionId id : ids) {
        const auto found = subscribers.find(id);
        if (found == subscribers.end()) {
            continue;  // unsubscribed during this frame
        }
        if (found->second.owner.expired()) {
            subscribers.erase(found);
            continue;
        }
        const FrameCallback callback = found->second.callback;
        callback(now);
        if (alive.expired()) {
            return;
        }
    }
    if (pending != running) {
        return;  // everyone left and someone subscribed again: a new sequence is armed
    }
    pending = 0;
    if (!subscribers.empty()) {
        armNextFrame();
    }
}

}  // namespace roulette

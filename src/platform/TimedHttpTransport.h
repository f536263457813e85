#pragma once

#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <functional>

namespace roulette {

// An HttpTransport that passes every request to another one and times it on the Scheduler's
// clock. Requests, answers, ids, cancellations and connections opened ahead pass through
// unchanged.
//
// Guarantees:
// - a request the server answered (whatever its status) reports its round trip, from `send`
//   to the answer, to `onRoundTrip` once, just before its own completion runs;
// - a request that failed without an answer, was cancelled or whose owner died reports
//   nothing; neither does one that completes after this transport is gone.
class TimedHttpTransport : public HttpTransport {
public:
    TimedHttpTransport(HttpTransport& inner, Scheduler& clock);
    TimedHttpTransport(const TimedHttpTransport&) = delete;
    TimedHttpTransport& operator=(const TimedHttpTransport&) = delete;

    RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) override;
    void cancel(RequestId id) override;
    void openAhead(const std::string& url, int connections) override { inner.openAhead(url, connections); }

    std::function<void(Milliseconds roundTrip)> onRoundTrip;

private:
    HttpTransport& inner;
    Scheduler& scheduler;
    Lifetime lifetime;
};

}  // namespace roulette

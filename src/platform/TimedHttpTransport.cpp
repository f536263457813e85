/*
 * Wraps the caller's completion to measure the time from send to answer, then hands the result on.
 */
#include "platform/TimedHttpTransport.h"

#include <cstdint>
#include <utility>

namespace roulette {

TimedHttpTransport::TimedHttpTransport(HttpTransport& next, Scheduler& clock) : inner(next), scheduler(clock) {}

HttpTransport::RequestId TimedHttpTransport::send(const HttpRequest& request, OwnerToken owner, Completion done) {
    const std::int64_t sentAtMs = scheduler.nowMs();
    return inner.send(request, std::move(owner),
                      [this, alive = lifetime.token(), sentAtMs, done = std::move(done)](const HttpResult& result) {
                          // The token is tested first: once this object is gone, the short circuit
                          // keeps `onRoundTrip` and `scheduler` from being read through a dangling
                          // `this`.
                          if (!alive.expired() && result.outcome == HttpOutcome::Completed && onRoundTrip) {
                              onRoundTrip(Milliseconds(scheduler.nowMs() - sentAtMs));
                          }
                          // Needs only the captured `done`, so the caller still gets its result
                          // then.
                          if (done) {
                              done(result);
                          }
                      });
}

void TimedHttpTransport::cancel(RequestId id) {
    inner.cancel(id);
}

}  // namespace roulette

/*
 * Refills each key's bucket lazily from the time elapsed since its last use, so no timer is
 * needed.
 */
#include "web/RateLimiter.h"

#include <algorithm>

namespace roulette::studio {

namespace {
constexpr qsizetype kKeysBeforeCleanup = 4096;
}

RateLimiter::RateLimiter(int burstSize, int refillEveryMs) : burst(burstSize), refillMs(refillEveryMs) {
    clock.start();
}

bool RateLimiter::allow(const QString& key) {
    const qint64 now = clock.elapsed();
    // Cleanup comes before the lookup, so it cannot erase the bucket in use.
    if (buckets.size() >= kKeysBeforeCleanup)
        forgetFullBuckets(now);
    auto found = buckets.find(key);
    if (found == buckets.end())
        found = buckets.insert(key, Bucket{static_cast<double>(burst), now});
    Bucket& bucket = found.value();
    // With a refill time of 2000 ms, 1000 ms add half a token; the burst caps the total.
    bucket.tokens = std::min<double>(burst, bucket.tokens + static_cast<double>(now - bucket.updatedMs) / refillMs);
    bucket.updatedMs = now;
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetFullBuckets(qint64 nowMs) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        // A full bucket equals a new one, so forgetting it changes no answer.
        if (it->tokens + static_cast<double>(nowMs - it->updatedMs) / refillMs >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
}

}  // namespace roulette::studio

#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>

namespace roulette::studio {

// A token bucket per key (a client's address): `burst` attempts at once, then one more every
// `refillMs`. Keys whose bucket is full again are forgotten, so the table stays small.
class RateLimiter {
public:
    RateLimiter(int burst, int refillMs);

    // Takes one attempt for `key`; false when its bucket is empty.
    [[nodiscard]] bool allow(const QString& key);

private:
    struct Bucket {
        double tokens = 0;
        qint64 updatedMs = 0;
    };
    void forgetFullBuckets(qint64 nowMs);

    int burst;
    int refillMs;
    QElapsedTimer clock;
    QHash<QString, Bucket> buckets;
};

}  // namespace roulette::studio

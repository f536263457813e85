/*
 * Records each call at once and queues a report only when the caller passed one.
 */
#include "platform/testing/RecordingMessenger.h"

namespace roulette {

void RecordingMessenger::send(const std::string& channel, const std::string& method,
                              const std::vector<std::string>& args, Report report) {
    recorded.push_back(Call{channel, method, args});
    if (!report) {
        return;
    }
    // The outcome is copied at send time, so a later setOutcome does not change reports already
    // queued.
    scheduler.callLater(lifetime.token(), [report = std::move(report), isDelivered = delivered, text = detail] {
        report(isDelivered, text);
    });
}

void RecordingMessenger::setOutcome(bool isDelivered, std::string reportDetail) {
    delivered = isDelivered;
    detail = std::move(reportDetail);
}

}  // namespace roulette

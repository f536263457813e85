/*
 * `send` records each request in `sent` and its completion at the same index in `pending`. An
 * answer from a script, the handler or `respond` goes through `deliver`, which marks the request
 * answered and schedules the completion. Neither list shrinks, so an index stays valid for the
 * life of the transport.
 */
#include "platform/testing/FakeHttpTransport.h"

#include <stdexcept>

namespace roulette {

HttpTransport::RequestId FakeHttpTransport::send(const HttpRequest& request, OwnerToken owner, Completion done) {
    const RequestId id = nextId++;
    sent.push_back(Sent{id, request});
    // Shared with the scheduled delivery, so a cancel made after the answer still reaches it.
    pending.push_back(std::make_shared<Pending>(Pending{std::move(owner), std::move(done)}));
    // Taken before the handler runs, so a handler that sends another request does not shift it.
    const std::size_t index = sent.size() - 1;
    const auto queued = scripted.find(request.url);
    // Scripted results come before the handler. With two results scripted for a URL, its third
    // request goes to the handler, or waits for the test when there is none.
    if (queued != scripted.end() && !queued->second.empty()) {
        HttpResult result = std::move(queued->second.front());
        queued->second.pop_front();
        deliver(index, std::move(result));
    } else if (handler) {
        if (auto result = handler(request)) {
            deliver(index, std::move(*result));
        }
    }
    return id;
}

void FakeHttpTransport::cancel(RequestId id) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].id == id) {
            sent[i].cancelled = true;
            // Both flags are needed: the one in `sent` keeps `respond` from answering, this one
            // stops a delivery already scheduled. An unknown id changes nothing.
            pending[i]->cancelled = true;
            return;
        }
    }
}

bool FakeHttpTransport::respond(std::size_t index, HttpResult result) {
    // A request counts as answered once its delivery is scheduled, so a second answer during the
    // latency is refused.
    if (index >= sent.size() || sent[index].answered || sent[index].cancelled) {
        return false;
    }
    deliver(index, std::move(result));
    return true;
}

bool FakeHttpTransport::respond(const std::string& url, HttpResult result) {
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (sent[i].request.url == url && !sent[i].answered && !sent[i].cancelled) {
            deliver(i, std::move(result));
            return true;
        }
    }
    return false;
}

void FakeHttpTransport::script(const std::string& url, std::vector<HttpResult> results) {
    // New results are added behind those still queued for the URL.
    auto& queue = scripted[url];
    for (auto& result : results) {
        queue.push_back(std::move(result));
    }
}

std::size_t FakeHttpTransport::requestCount(const std::string& url) const {
    std::size_t count = 0;
    for (const auto& request : sent) {
        // Counts answered and cancelled requests too.
        count += request.request.url == url ? 1 : 0;
    }
    return count;
}

std::size_t FakeHttpTransport::unansweredCount() const {
    std::size_t count = 0;
    for (const auto& request : sent) {
        count += (!request.answered && !request.cancelled) ? 1 : 0;
    }
    return count;
}

const HttpRequest& FakeHttpTransport::lastRequest() const {
    if (sent.empty()) {
        throw std::out_of_range("FakeHttpTransport: no request was sent");
    }
    return sent.back().request;
}

void FakeHttpTransport::deliver(std::size_t index, HttpResult result) {
    sent[index].answered = true;
    const std::shared_ptr<Pending> target = pending[index];
    const OwnerToken transportAlive = lifetime.token();
    scheduler.schedule(latency, target->owner, [target, transportAlive, answer = std::move(result)] {
        // The owner is left to the scheduler; these checks cover a cancel during the latency and a
        // transport destroyed before delivery.
        if (target->cancelled || transportAlive.expired() || !target->done) {
            return;
        }
        target->cancelled = true;  // exactly once
        // Moved out because the Pending entry stays in the list: what the completion captured is
        // released after the call instead of living as long as the transport.
        const Completion done = std::move(target->done);
        done(answer);
    });
}

HttpResult FakeHttpTransport::ok(std::string body, int code) {
    HttpResult result;
    // Completed means that a response came, whatever its code: `status(404)` is Completed with
    // status 404, not an error outcome.
    result.outcome = HttpOutcome::Completed;
    result.status = code;
    result.body = std::move(body);
    return result;
}

HttpResult FakeHttpTransport::status(int code, std::string body) {
    return ok(std::move(body), code);
}

HttpResult FakeHttpTransport::transportError(std::string reason) {
    HttpResult result;
    result.outcome = HttpOutcome::TransportError;
    result.errorText = std::move(reason);
    return result;
}

HttpResult FakeHttpTransport::securityError(std::string reason) {
    HttpResult result;
    result.outcome = HttpOutcome::SecurityError;
    result.errorText = std::move(reason);
    return result;
}

}  // namespace roulette

#pragma once

#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

// An HttpTransport for tests. Every request is recorded; the test answers it, by index or
// URL, or ahead of time with a queue of results per URL or a handler. An answer is
// delivered through the Scheduler on a later turn (after `latency`), never inside `send`
// or `respond`, exactly once, and not at all when the request was cancelled or its owner died.
class FakeHttpTransport : public HttpTransport {
public:
    // Answers a request automatically; std::nullopt leaves it for the test to answer.
    using Handler = std::function<std::optional<HttpResult>(const HttpRequest&)>;

    struct Sent {
        RequestId id = 0;
        HttpRequest request;
        bool answered = false;
        bool cancelled = false;
    };

    explicit FakeHttpTransport(Scheduler& clock) : scheduler(clock) {}
    FakeHttpTransport(const FakeHttpTransport&) = delete;
    FakeHttpTransport& operator=(const FakeHttpTransport&) = delete;

    RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) override;
    void cancel(RequestId id) override;
    // Recorded, in order; nothing else happens.
    void openAhead(const std::string& url, int connections) override {
        openedAhead.push_back({url, connections, sent.size()});
    }

    struct OpenedAhead {
        std::string url;
        int connections = 0;
        std::size_t requestsBefore = 0;  // requests sent before it
        bool operator==(const OpenedAhead&) const = default;
    };
    [[nodiscard]] const std::vector<OpenedAhead>& connectionsOpenedAhead() const { return openedAhead; }

    // Answers the request recorded at `index`; false when it was already answered or cancelled.
    bool respond(std::size_t index, HttpResult result);
    // Answers the oldest unanswered, uncancelled request to `url`; false when there is none.
    bool respond(const std::string& url, HttpResult result);
    // Results for the next requests to `url`, used in order, one per request.
    void script(const std::string& url, std::vector<HttpResult> results);
    void setHandler(Handler answer) { handler = std::move(answer); }
    // Delay between an answer and its delivery.
    void setLatency(Milliseconds delay) { latency = delay; }

    [[nodiscard]] const std::vector<Sent>& requests() const { return sent; }
    [[nodiscard]] std::size_t requestCount() const { return sent.size(); }
    [[nodiscard]] std::size_t requestCount(const std::string& url) const;
    // Requests neither answered nor cancelled.
    [[nodiscard]] std::size_t unansweredCount() const;
    // The most recent request; throws std::out_of_range when none was sent.
    [[nodiscard]] const HttpRequest& lastRequest() const;

    [[nodiscard]] static HttpResult ok(std::string body, int code = 200);
    [[nodiscard]] static HttpResult status(int code, std::string body = {});
    [[nodiscard]] static HttpResult transportError(std::string reason = "connection refused");
    [[nodiscard]] static HttpResult securityError(std::string reason = "certificate verify failed");

private:
    struct Pending {
        OwnerToken owner;
        Completion done;
        bool cancelled = false;
    };
    void deliver(std::size_t index, HttpResult result);

    Scheduler& scheduler;
    Milliseconds latency{0};
    Handler handler;
    std::vector<Sent> sent;
    std::vector<OpenedAhead> openedAhead;
    std::vector<std::shared_ptr<Pending>> pending;  // parallel to `sent`
    std::map<std::string, std::deque<HttpResult>> scripted;
    RequestId nextId = 1;
    Lifetime lifetime;
};

}  // namespace roulette

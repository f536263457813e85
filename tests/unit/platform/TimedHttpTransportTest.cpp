/*
 * Tests a transport wrapper that measures how long a request takes to be answered, gives that time
 * to a hook, and then passes the result to the caller. Requests travel through the wrapper into a
 * fake transport, where the test answers them by index after moving the virtual clock. HTTP error
 * statuses count as answers and are timed, while transport and security errors complete without a
 * time. The wrapper may also be destroyed while a request is open.
 */
#include "platform/TimedHttpTransport.h"

#include "app/FreshProcess.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/VirtualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

using ::testing::ElementsAre;

// A timed transport over the fake one on virtual time; what reaches the round-trip hook and
// the completions is written to one journal.
class TimedHttpTransportTest : public ::testing::Test {
protected:
    TimedHttpTransportTest() {
        timed->onRoundTrip = [this](Milliseconds roundTrip) {
            journal.push_back("round trip " + std::to_string(roundTrip.count()));
        };
    }

    HttpTransport::RequestId send(const std::string& url) {
        // url is copied into the completion, since the reference passed to this helper may be gone
        // when the answer arrives.
        return timed->send(HttpRequest{HttpMethod::Get, url, {}}, lifetime.token(), [this, url](const HttpResult& r) {
            journal.push_back(url + " " + std::to_string(r.status));
        });
    }
    // The request at `index` is answered `afterMs` after it was sent, and the answer delivered.
    void answer(std::size_t index, std::int64_t afterMs, HttpResult result) {
        // The clock moves on from where it stands, so earlier waits add up: in the first test,
        // request 0 is answered at 40 + 10 + 320 = 370.
        scheduler.advance(afterMs);
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // journal check.
        ASSERT_TRUE(inner.respond(index, std::move(result)));
        scheduler.runPending();
    }

    FreshProcess fresh;
    // The order of these members matters: the fake transport refers to the scheduler, and the
    // timed one to both, so they are built in this order and destroyed in reverse.
    VirtualScheduler scheduler;
    FakeHttpTransport inner{scheduler};
    std::unique_ptr<TimedHttpTransport> timed = std::make_unique<TimedHttpTransport>(inner, scheduler);
    std::vector<std::string> journal;
    Lifetime lifetime;
};

TEST_F(TimedHttpTransportTest, AnsweredRequestsReportTheirRoundTripBeforeTheirCompletion) {
    send("https://a.test/ok");
    scheduler.advance(40);
    send("https://a.test/missing");
    // Request 1 was sent at 40 and is answered at 50, which gives 10. Answering out of order shows
    // that each request keeps its own start time.
    answer(1, 10, FakeHttpTransport::status(404));
    answer(0, 320, FakeHttpTransport::ok("<ok/>"));

    EXPECT_THAT(journal,
                ElementsAre("round trip 10", "https://a.test/missing 404", "round trip 370", "https://a.test/ok 200"));
    ASSERT_EQ(inner.requestCount(), 2U);
    EXPECT_EQ(inner.requests()[0].request.url, "https://a.test/ok");
}

TEST_F(TimedHttpTransportTest, RequestsWithoutAnAnswerReportNoRoundTrip) {
    send("https://a.test/refused");
    send("https://a.test/untrusted");
    const HttpTransport::RequestId cancelled = send("https://a.test/cancelled");
    timed->cancel(cancelled);
    // Both failures reach the caller with status 0, and no round trip is written for them.
    answer(0, 5, FakeHttpTransport::transportError());
    answer(1, 5, FakeHttpTransport::securityError());

    EXPECT_THAT(journal, ElementsAre("https://a.test/refused 0", "https://a.test/untrusted 0"));
    EXPECT_TRUE(inner.requests()[2].cancelled) << "the cancellation reaches the transport below";
}

TEST_F(TimedHttpTransportTest, AnswerAfterTheTimedTransportIsGoneStillCompletes) {
    send("https://a.test/late");
    // The hook goes with the wrapper, so the journal has no round trip, but the request stays open
    // below and its completion must still run without using the destroyed object.
    timed.reset();
    answer(0, 50, FakeHttpTransport::ok("<ok/>"));

    EXPECT_THAT(journal, ElementsAre("https://a.test/late 200"));
}

}  // namespace
}  // namespace roulette

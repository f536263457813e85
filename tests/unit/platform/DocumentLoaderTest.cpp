/*
 * Drives the document loader against a fake transport and a virtual clock, so that retries and
 * late answers are played through without waiting. A test adds requests under ids, starts the
 * loader, lets scripted or hand-given answers arrive by advancing the clock, and compares the
 * recorded notifications. A request gets three attempts; the loader reports complete once per
 * batch when nothing is outstanding, and an error once for each request that fails for good.
 * Notifications come from the clock, not from inside the loader's calls. The last cases check the
 * XML parser that decides whether an answer is usable.
 */
#include "platform/DocumentLoader.h"

#include "platform/EventNames.h"
#include "platform/testing/FakeHttpTransport.h"
#include "platform/testing/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace roulette {
namespace {

const std::string kUrlA = "https://casino.test/a.xml";
const std::string kUrlB = "https://casino.test/b.xml";
const std::string kGood = "<doc><item n=\"1\"/></doc>";

class DocumentLoaderTest : public ::testing::Test {
protected:
    // The members are already built when the constructor body runs, so the loader can be used
    // here. Its listeners are in place before a test adds further ones.
    DocumentLoaderTest() { listen(*loader); }

    void listen(DocumentLoader& target) {
        target.addEventListener(events::kComplete, [this](const EventParams&) { events.push_back("complete"); });
        // The first argument of an error is the request id, the second the reason. Reasons are
        // kept apart so that the event lists can be compared without depending on their wording.
        target.addEventListener(events::kError, [this](const EventParams& e) {
            events.push_back("error " + e.argAs<std::string>(0));
            reasons.push_back(e.argAs<std::string>(1));
        });
    }
    // One advance is enough to deliver an answer along with all its retries, as the failure tests
    // below show with three attempts.
    void run() { clock.advance(1000); }

    // The order matters: the transport takes the clock and the loader takes both, so each is built
    // after what it refers to. Destruction runs the other way, and the loader goes before the
    // transport and the clock.
    VirtualScheduler clock;
    FakeHttpTransport http{clock};
    std::unique_ptr<DocumentLoader> loader = std::make_unique<DocumentLoader>("test", http, clock);
    std::vector<std::string> events;
    std::vector<std::string> reasons;
};

// Each kind of load failure, as the transport reports it.
struct Failure {
    const char* name;
    HttpResult result;
};

class DocumentLoaderFailureTest : public DocumentLoaderTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(DocumentLoaderFailureTest, FailingTwiceThenSucceedingCompletes) {
    // Scripted answers are used up one per attempt. The first two failures must leave no trace: no
    // error is notified, and the third answer completes the batch.
    http.script(kUrlA, {GetParam().result, GetParam().result, FakeHttpTransport::ok(kGood)});
    loader->add(kUrlA, "a");
    loader->start();
    run();
    EXPECT_EQ(http.requestCount(kUrlA), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    ASSERT_TRUE(loader->loaded("a"));
    ASSERT_NE(loader->getXml("a"), nullptr);
    EXPECT_STREQ(loader->getXml("a")->document_element().name(), "doc");
}

TEST_P(DocumentLoaderFailureTest, FailingThreeTimesReportsTheFailureOnceAndNeverCompletes) {
    // A fourth attempt would succeed: it must never be made.
    http.script(kUrlA, {GetParam().result, GetParam().result, GetParam().result, FakeHttpTransport::ok(kGood)});
    loader->add(kUrlA, "a");
    loader->start();
    run();
    EXPECT_EQ(http.requestCount(kUrlA), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"error a"}));
    // at() throws if no reason was recorded; the EXPECT above would not stop the test before an
    // access to an empty vector.
    EXPECT_FALSE(reasons.at(0).empty());
    EXPECT_FALSE(loader->loaded("a"));
    EXPECT_EQ(loader->getXml("a"), nullptr);
    loader->start();  // a failed request is not sent again by a later start
    run();
    EXPECT_EQ(http.requestCount(kUrlA), 3u);
    EXPECT_EQ(events.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DocumentLoaderFailureTest,
    ::testing::Values(Failure{"TransportError", FakeHttpTransport::transportError()},
                      Failure{"SecurityError", FakeHttpTransport::securityError()},
                      Failure{"ServerError", FakeHttpTransport::status(500, kGood)},
                      Failure{"NotFound", FakeHttpTransport::status(404, kGood)},
                      Failure{"Redirect", FakeHttpTransport::status(302, kGood)},
                      Failure{"MalformedXml", FakeHttpTransport::ok("<doc><item></doc>")},
                      Failure{"EmptyBody", FakeHttpTransport::ok("")},
                      Failure{"TwoRootElements", FakeHttpTransport::ok("<a/><b/>")},
                      Failure{"DoctypeWithEntity",
                              FakeHttpTransport::ok("<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY e \"boom\">]>"
                                                    "<doc>&e;</doc>")},
                      Failure{"ExternalEntity",
                              FakeHttpTransport::ok("<!DOCTYPE doc [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                                    "<doc>&x;</doc>")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(DocumentLoaderTest, CompletesOnlyWhenEveryRequestHasArrivedAndOnlyOnce) {
    loader->add(kUrlA, "a");
    loader->add(kUrlB, "b");
    loader->start();
    // Both requests go out in start itself, before the clock moves. Without a script they stay
    // open until the test responds.
    ASSERT_EQ(http.requestCount(), 2u);
    ASSERT_TRUE(http.respond(kUrlB, FakeHttpTransport::ok(kGood)));
    run();
    // b has arrived, but a is still open, so the batch is not complete.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(loader->loaded("b"));
    EXPECT_FALSE(loader->loaded("a"));
    ASSERT_TRUE(http.respond(kUrlA, FakeHttpTransport::ok(kGood)));
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    run();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(DocumentLoaderTest, OneFailedRequestHoldsBackCompletionUntilItIsRemoved) {
    http.script(kUrlA, {FakeHttpTransport::ok(kGood)});
    http.script(kUrlB, {FakeHttpTransport::transportError(), FakeHttpTransport::transportError(),
                        FakeHttpTransport::transportError()});
    loader->add(kUrlA, "a");
    loader->add(kUrlB, "b");
    loader->start();
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"error b"}));
    // Removing the failed request leaves nothing outstanding, which completes the batch. The
    // notice still waits for the next turn of the clock, so a caller of remove is not called back
    // in the middle of it.
    loader->remove("b");
    EXPECT_EQ(events.size(), 1u) << "no notification inside remove";
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"error b", "complete"}));
}

TEST_F(DocumentLoaderTest, RemovedRequestNeverReportsAgain) {
    // b fails its first attempt; it is removed while that answer is on its way, and while a
    // retry could follow: neither its error nor anything else is heard of it.
    http.script(kUrlB, {FakeHttpTransport::transportError(), FakeHttpTransport::transportError(),
                        FakeHttpTransport::transportError()});
    loader->add(kUrlA, "a");
    loader->add(kUrlB, "b");
    loader->start();
    loader->remove("b");
    EXPECT_FALSE(loader->has("b"));
    run();
    // The one attempt was sent by start. No retry follows for a removed request.
    EXPECT_EQ(http.requestCount(kUrlB), 1u);
    // a is still open, so there is no completion either.
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(http.respond(kUrlA, FakeHttpTransport::ok(kGood)));
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

TEST_F(DocumentLoaderTest, RemoveAllSilencesEveryRequest) {
    loader->add(kUrlA, "a");
    loader->add(kUrlB, "b");
    loader->start();
    loader->removeAll();
    EXPECT_FALSE(http.respond(kUrlA, FakeHttpTransport::ok(kGood))) << "in-flight requests are cancelled";
    run();
    // An emptied loader does not report complete: with all requests removed there is no batch left
    // to finish.
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(loader->has("a"));
}

TEST_F(DocumentLoaderTest, ReAddingAnIdReplacesTheEarlierRequest) {
    loader->add(kUrlA, "doc");
    loader->start();
    loader->add(kUrlB, "doc");
    // The new address holds right after add, before anything is sent for it.
    EXPECT_EQ(loader->url("doc"), kUrlB);
    loader->start();
    // respond returns false when no open request has this address. Were the old request still
    // alive, its answer could end up under the id of the new one.
    EXPECT_FALSE(http.respond(kUrlA, FakeHttpTransport::ok("<old/>"))) << "the replaced request is cancelled";
    ASSERT_TRUE(http.respond(kUrlB, FakeHttpTransport::ok("<new/>")));
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_STREQ(loader->getXml("doc")->document_element().name(), "new");
}

TEST_F(DocumentLoaderTest, StartSendsOnlyRequestsNotSentYetAndCompletesAgainForALaterBatch) {
    http.setHandler([](const HttpRequest&) { return FakeHttpTransport::ok(kGood); });
    loader->add(kUrlA, "a");
    loader->start();
    run();
    // The finished request a stays in the loader. The second start sends b alone, and b's arrival
    // completes a new batch.
    loader->add(kUrlB, "b");
    loader->start();
    run();
    EXPECT_EQ(http.requestCount(kUrlA), 1u);
    EXPECT_EQ(http.requestCount(kUrlB), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "complete"}));
}

TEST_F(DocumentLoaderTest, NothingIsNotifiedInsideAddOrStart) {
    http.setHandler([](const HttpRequest&) { return FakeHttpTransport::ok(kGood); });
    loader->add(kUrlA, "a");
    loader->start();
    // The handler has an answer ready for each request, yet nothing is heard until the clock
    // moves.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(http.lastRequest().method, HttpMethod::Get);
    run();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(DocumentLoaderTest, TextRequestKeepsTheRawBodyAndIsNotParsed) {
    // This body would fail as XML. As a text request it completes at the first attempt, and asking
    // for it as XML gives a null pointer.
    http.script(kUrlA, {FakeHttpTransport::ok("plain <not xml")});
    loader->add(kUrlA, "t", RequestType::Text);
    loader->start();
    run();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_EQ(loader->getText("t"), "plain <not xml");
    EXPECT_EQ(loader->getXml("t"), nullptr);
}

TEST_F(DocumentLoaderTest, LoaderDestroyedWithRequestsInFlightIsSilent) {
    loader->add(kUrlA, "a");
    loader->start();
    // Puts the answer on its way before the loader goes. Its delivery in run must not reach the
    // destroyed loader or its listeners.
    http.respond(kUrlA, FakeHttpTransport::ok(kGood));
    loader.reset();
    run();
    EXPECT_TRUE(events.empty());
}

TEST_F(DocumentLoaderTest, ListenerMayDestroyTheLoaderOnCompletion) {
    // Runs inside the loader's own notification, so once the listeners return the loader must not
    // touch its members again. The listener from the fixture still records its complete.
    loader->addEventListener(events::kComplete, [this](const EventParams&) { loader.reset(); });
    http.script(kUrlA, {FakeHttpTransport::ok(kGood)});
    loader->add(kUrlA, "a");
    loader->start();
    run();
    EXPECT_EQ(loader, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
}

struct XmlCase {
    const char* name;
    const char* text;
    bool accepted;
};

class ParseXmlTest : public ::testing::TestWithParam<XmlCase> {};

TEST_P(ParseXmlTest, AcceptsOnlyWellFormedDocumentsWithoutADoctype) {
    pugi::xml_document document;
    EXPECT_EQ(parseXml(document, GetParam().text), GetParam().accepted);
    if (!GetParam().accepted) {
        // pugixml keeps the part it read before an error, so a refusal has to clear the document.
        // Otherwise a caller that ignores the result could work on half a tree.
        EXPECT_FALSE(document.document_element()) << "a refused document leaves nothing behind";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseXmlTest,
    ::testing::Values(XmlCase{"Simple", "<a x=\"1\"><b>text</b></a>", true},
                      XmlCase{"Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
                      XmlCase{"PredefinedEntities", "<a>&lt;&amp;&gt;&quot;&apos;&#233;</a>", true},
                      XmlCase{"CommentBeforeRoot", "<!-- note --><a/>", true}, XmlCase{"Empty", "", false},
                      XmlCase{"TextOnly", "hello", false}, XmlCase{"Unclosed", "<a><b></a>", false},
                      XmlCase{"Truncated", "<a><b/", false}, XmlCase{"TwoRoots", "<a/><b/>", false},
                      XmlCase{"Doctype", "<!DOCTYPE a><a/>", false},
                      XmlCase{"InternalSubset", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
                      XmlCase{"BillionLaughs",
                              "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;\">]><a>&l2;</a>", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ParseXml, EntityReferenceIsNeverExpanded) {
    pugi::xml_document document;
    // Without a doctype nothing can declare e, so the reference is no error and stays in the text
    // as its three characters.
    ASSERT_TRUE(parseXml(document, "<a>&e;</a>"));
    EXPECT_STREQ(document.document_element().text().get(), "&e;");
}

}  // namespace
}  // namespace roulette

// Faults armed through the control API on a path of the casino web server, as the client's
// failure paths meet them.

#include "StudioProcess.h"

#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkReply>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace roulette::test {
namespace {

const QString kPath = QStringLiteral("/player/games/assets/settings.xml");

class StudioFaults : public ::testing::Test {
protected:
    void SetUp() override { studio.start(); }

    void arm(QJsonObject fault) {
        fault.insert(QStringLiteral("path"), kPath);
        (void)studio.controlPost(QStringLiteral("/faults"), fault);
    }

    StudioProcess studio;
    StudioProcess::Casino casino{studio};
};

TEST_F(StudioFaults, HttpErrorForItsCountThenTheRealDocument) {
    arm({{QStringLiteral("kind"), QStringLiteral("http-error")},
         {QStringLiteral("status"), 503},
         {QStringLiteral("count"), 2}});
    EXPECT_EQ(casino.get(kPath).status, 503);
    EXPECT_EQ(casino.get(kPath).status, 503);
    const auto healthy = casino.get(kPath);
    EXPECT_EQ(healthy.status, 200);
    EXPECT_TRUE(healthy.body.contains("<videoservers>"));
    EXPECT_TRUE(studio.controlGet(QStringLiteral("/faults")).array().isEmpty());
}

// Qt's HTTP stack sends a request again when its connection closes before any answer, so
// a few closes in a row are needed before the client sees the failure.
TEST_F(StudioFaults, ClosedConnectionGivesNoAnswer) {
    arm({{QStringLiteral("kind"), QStringLiteral("close")}, {QStringLiteral("count"), 5}});
    const auto reply = casino.get(kPath);
    EXPECT_EQ(reply.status, 0);
    EXPECT_NE(reply.networkError, QNetworkReply::NoError);
    int attempts = 0;
    for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
        if (entry.toObject().value(QStringLiteral("path")).toString() == kPath)
            ++attempts;
    }
    EXPECT_GE(attempts, 2);
    (void)studio.controlSend("DELETE", QStringLiteral("/faults"));
    EXPECT_EQ(casino.get(kPath).status, 200);
}

TEST_F(StudioFaults, MalformedXmlAndErrorElement) {
    arm({{QStringLiteral("kind"), QStringLiteral("malformed-xml")}});
    const auto broken = casino.get(kPath);
    pugi::xml_document document;
    EXPECT_FALSE(document.load_buffer(broken.body.constData(), static_cast<std::size_t>(broken.body.size())));

    arm({{QStringLiteral("kind"), QStringLiteral("error-element")},
         {QStringLiteral("error_id"), QStringLiteral("1004")}});
    const auto refused = casino.get(kPath);
    ASSERT_TRUE(document.load_buffer(refused.body.constData(), static_cast<std::size_t>(refused.body.size())));
    EXPECT_STREQ(document.document_element().child("error").attribute("id").value(), "1004");
}

TEST_F(StudioFaults, DelayHoldsTheAnswerAndSurvivesAClientThatGaveUp) {
    arm({{QStringLiteral("kind"), QStringLiteral("delay")},
         {QStringLiteral("delay_ms"), 300},
         {QStringLiteral("count"), 3}});
    QElapsedTimer clock;
    clock.start();
    const auto late = casino.get(kPath);
    EXPECT_GE(clock.elapsed(), 290);
    EXPECT_EQ(late.status, 200);
    EXPECT_TRUE(late.body.contains("<videoservers>"));

    // The second delayed request is abandoned once the studio has it; its answer, due later,
    // meets a closed socket. The third is delayed as long and started later, so its answer
    // comes after the abandoned one was written.
    const auto received = [this] {
        int count = 0;
        for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
            count += entry.toObject().value(QStringLiteral("path")).toString() == kPath ? 1 : 0;
        }
        return count;
    };
    StudioProcess::Casino impatient(studio);
    impatient.getAndAbandon(kPath, [&] { return received() == 2; });
    EXPECT_EQ(received(), 2);
    EXPECT_EQ(casino.get(kPath).status, 200);
}

TEST_F(StudioFaults, UnusableFaultsAreRefused) {
    const QJsonObject unusable[] = {
        {{QStringLiteral("path"), kPath}, {QStringLiteral("kind"), QStringLiteral("explode")}},
        {{QStringLiteral("path"), QStringLiteral("relative")}, {QStringLiteral("kind"), QStringLiteral("close")}},
        {{QStringLiteral("path"), kPath}, {QStringLiteral("kind"), QStringLiteral("error-element")}},
        {{QStringLiteral("path"), kPath},
         {QStringLiteral("kind"), QStringLiteral("delay")},
         {QStringLiteral("delay_ms"), -1}},
        {{QStringLiteral("path"), kPath},
         {QStringLiteral("kind"), QStringLiteral("http-error")},
         {QStringLiteral("count"), 0}},
    };
    for (const QJsonObject& body : unusable) {
        EXPECT_EQ(studio.controlSend("POST", QStringLiteral("/faults"), body).status, 400)
            << QJsonDocument(body).toJson().toStdString();
    }
    EXPECT_TRUE(studio.controlGet(QStringLiteral("/faults")).array().isEmpty());
    EXPECT_EQ(casino.get(kPath).status, 200);
}

}  // namespace
}  // namespace roulette::test

// Budgets per client address prefix on the casino site's login, its registration and on free-play
// launches that make new players: a flood from one address is answered 429 and makes nothing.

#include "StudioProcess.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace roulette::test {
namespace {

class StudioAttemptLimits : public testing::Test {
protected:
    void SetUp() override { studio.start(); }

    // A name of its own each time: the budget per address is what is tried, not one account's delay.
    StudioProcess::Reply wrongLogin(int attempt) {
        return casino.post(QStringLiteral("/WebServices/Login.aspx"),
                           {{QStringLiteral("userName"), QStringLiteral("nobody %1").arg(attempt)},
                            {QStringLiteral("password"), QStringLiteral("wrong password")}});
    }
    StudioProcess::Reply registration(const QString& name) {
        return casino.post(
            QStringLiteral("/Contents/Register.aspx"),
            {{QStringLiteral("userName"), name}, {QStringLiteral("password"), QStringLiteral("long enough")}});
    }
    StudioProcess::Reply launch(const QString& userId = {}) {
        return casino.get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=mobile&version=social&aid=&user_id=") +
                          userId);
    }

    // The budget is 10 at once and one more a second: the most a flood that took `elapsed` can
    // have let through (a slow build, under sanitizers say, takes longer and earns more).
    static int mostLetThrough(std::chrono::steady_clock::duration elapsed) {
        return 10 + 1 + static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    }

    StudioProcess studio;
    StudioProcess::Casino casino{studio};
};

TEST_F(StudioAttemptLimits, LoginFloodIsRefusedWithoutAPasswordCheck) {
    int refused = 0;
    int limited = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        const StudioProcess::Reply reply = wrongLogin(i);
        if (reply.status == 429) {
            ++limited;
        } else {
            EXPECT_EQ(reply.status, 200);
            EXPECT_TRUE(reply.body.contains("<result>FAILED</result>"));
            ++refused;
        }
    }
    const int most = mostLetThrough(std::chrono::steady_clock::now() - began);
    EXPECT_GE(refused, 10);
    EXPECT_LE(refused, most);
    EXPECT_GE(limited, 30 - most);
    EXPECT_GE(limited, 1);
    // The rest of the site answers as usual.
    EXPECT_EQ(casino.get(QStringLiteral("/player/games/assets/settings.xml")).status, 200);
}

TEST_F(StudioAttemptLimits, RegistrationFloodIsRefusedWithoutHashingAndTheSiteStillAnswers) {
    QStringList opened;
    int limited = 0;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("flood %1").arg(i);
        const StudioProcess::Reply reply = registration(name);
        if (reply.status == 429) {
            ++limited;
        } else {
            EXPECT_EQ(reply.status, 200);
            EXPECT_TRUE(reply.body.contains("is open")) << reply.body.toStdString();
            opened.append(name);
        }
        EXPECT_EQ(casino.get(QStringLiteral("/player/games/assets/settings.xml")).status, 200);
    }
    const int most = mostLetThrough(std::chrono::steady_clock::now() - began);
    EXPECT_GE(opened.size(), 10);
    EXPECT_LE(opened.size(), most);
    EXPECT_GE(limited, 30 - most);
    EXPECT_GE(limited, 1);
    // An account opened in the flood has its password: its login is accepted.
    const StudioProcess::Reply login = casino.post(
        QStringLiteral("/WebServices/Login.aspx"),
        {{QStringLiteral("userName"), opened.last()}, {QStringLiteral("password"), QStringLiteral("long enough")}});
    EXPECT_FALSE(login.body.contains("<result>FAILED</result>")) << login.body.toStdString();
    EXPECT_TRUE(login.body.contains(opened.last().toUtf8())) << login.body.toStdString();
}

TEST_F(StudioAttemptLimits, NewFreePlayersAreLimitedButAReturningOneIsLetIn) {
    const StudioProcess::Reply first = launch();
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(first.body.constData(), static_cast<std::size_t>(first.body.size())));
    const QString returning = QString::fromUtf8(document.document_element().child("user_id").text().get());
    int created = 1;
    int limited = 0;
    for (int i = 0; i < 120; ++i) {
        const int status = launch().status;
        created += status == 200 ? 1 : 0;
        limited += status == 429 ? 1 : 0;
    }
    EXPECT_LE(created, 90);
    EXPECT_GE(limited, 30);
    EXPECT_EQ(launch(returning).status, 200);
}

}  // namespace
}  // namespace roulette::test

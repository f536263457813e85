// A stranger on the studio's own host floods the free-play launcher over HTTPS, switching
// loopback source addresses (each in an address prefix of its own, then many from one
// address), as fast as the studio answers. The launches that make new players have a budget
// per address prefix and one overall, so the stranger makes few players, a returning player
// gets in during the flood and a real new player gets in right after it.

#include "HttpsFromAddress.h"
#include "StudioProcess.h"

#include <pugixml.hpp>

#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

namespace roulette::test {
namespace {

using Clock = std::chrono::steady_clock;

const QString kLaunch = QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a&user_id=");

QString userIdOf(const QByteArray& body) {
    pugi::xml_document document;
    if (!document.load_buffer(body.constData(), static_cast<std::size_t>(body.size())))
        return {};
    return QString::fromUtf8(document.document_element().child("user_id").text().get());
}

TEST(StudioLaunchFlood, AStrangerSwitchingAddressesMakesFewPlayersAndNewPlayersStillGetIn) {
    StudioProcess studio({QStringLiteral("--no-camera")});
    studio.start();
    StudioProcess::Casino player(studio);
    const StudioProcess::Reply first = player.get(kLaunch);
    ASSERT_EQ(first.status, 200);
    const QString returning = userIdOf(first.body);
    ASSERT_FALSE(returning.isEmpty());

    constexpr int kPrefixes = 400;
    constexpr int kFromOneAddress = 100;
    int made = 0;
    int refused = 0;
    int returningRefused = 0;
    const auto began = Clock::now();
    for (int i = 0; i < kPrefixes + kFromOneAddress; ++i) {
        const QString source = i < kPrefixes ? HttpsFromAddress::prefixAddress(i) : QStringLiteral("127.200.0.7");
        const int status = HttpsFromAddress::get(studio, source, kLaunch).status;
        made += status == 200 ? 1 : 0;
        refused += status == 429 ? 1 : 0;
        if (i % 100 == 50)
            returningRefused += player.get(kLaunch + returning).status == 200 ? 0 : 1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("stranger: %d of %d launches made a player in %.1f s, %d refused\n", made, kPrefixes + kFromOneAddress,
                seconds, refused);
    // Ten seconds' worth at once, then five a second, whatever the addresses.
    EXPECT_LE(made, 50 + 1 + static_cast<int>(5 * seconds));
    EXPECT_EQ(made + refused, kPrefixes + kFromOneAddress);
    EXPECT_EQ(returningRefused, 0);

    // A real new player, from the studio's usual address: in as soon as the budget has one.
    const auto flooded = Clock::now();
    int status = 0;
    while (Clock::now() - flooded < std::chrono::seconds(5)) {
        status = player.get(kLaunch).status;
        if (status == 200)
            break;
        QThread::msleep(50);
    }
    const double waited = std::chrono::duration<double>(Clock::now() - flooded).count();
    std::printf("a new player waited %.2f s\n", waited);
    EXPECT_EQ(status, 200);
    EXPECT_LT(waited, 1.0);
}

}  // namespace
}  // namespace roulette::test

/*
 * Builds a real QtPlatform on a temporary storage folder and a test CA, then uses the services it
 * hands out in turn: frames, storage, launch parameters and sockets. Frames and the connection
 * arrive through callbacks, so the test waits for them, while storage and parameters answer at
 * once.
 */
#include "platform/qt/QtPlatform.h"

#include "platform/Device.h"
#include "platform/FrameTicker.h"
#include "platform/LocalStorage.h"
#include "platform/XmlSocket.h"
#include "support/LoopbackTcpPeer.h"
#include "support/TestCa.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace roulette {
namespace {

TEST(QtPlatform, HandsOutWorkingServices) {
    QTemporaryDir storageDir;
    QtPlatform qt(
        QtPlatformOptions{test::TestCa::instance().caFile(), storageDir.path().toStdString(), {{"AAMS", "1"}}});
    Platform platform = qt.platform();

    Lifetime owner;
    int frames = 0;
    const auto subscription = platform.frames.subscribe(owner.token(), [&frames](std::int64_t) { ++frames; });
    EXPECT_TRUE(test::waitUntil([&] { return frames >= 3; }));
    platform.frames.unsubscribe(subscription);
    // The test's subscription was the only one, so the ticker must be idle once it is removed.
    EXPECT_FALSE(platform.frames.active());

    platform.storage.write("mobile", "userID", "5");
    EXPECT_EQ(platform.storage.read("mobile", "userID"), "5");
    EXPECT_EQ(platform.device.launchParameters().at("AAMS"), "1");

    // The game channel speaks TLS by default, verified against the CA file.
    test::LoopbackTcpPeer peer(test::LoopbackTcpPeer::Security::Tls);
    std::unique_ptr<XmlSocket> first = platform.newSocket();
    std::unique_ptr<XmlSocket> second = platform.newSocket();
    ASSERT_NE(first, nullptr);
    // Two calls must give separate sockets, each owned by its caller.
    EXPECT_NE(first.get(), second.get());
    bool connected = false;
    first->onConnect = [&connected] { connected = true; };
    first->connect("127.0.0.1", peer.port());
    EXPECT_TRUE(test::waitUntil([&] { return connected; }));
}

}  // namespace
}  // namespace roulette

// The camera's RTMP server against hostile peers on the same machine: a stranger who publishes
// the table's stream names first is refused and the camera keeps its streams; a stranger who
// takes the port while nginx is down is never published to; a killed nginx is started again
// and reported; idle connections from one address leave the video to the viewers.

#include "../StudioProcess.h"
#include "StreamProbe.h"
#include "support/WaitUntil.h"
#include "web/CasinoDocuments.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace roulette::test {
namespace {

const QString kHighStream = QString::fromLatin1(studio::CasinoDocuments::kHighStream);

QJsonObject rtmpStatus(StudioProcess& studio) {
    return studio.controlGet(QStringLiteral("/rtmp")).object();
}

// A stranger's ffmpeg publishing a small test picture to `url`, tried again and again for a few
// seconds until the server takes it.
class StrangerPublisher {
public:
    explicit StrangerPublisher(const QString& url) {
        const QString ffmpeg =
            QStringLiteral(
                "ffmpeg -nostdin -v error -re -f lavfi -i testsrc=size=160x120:rate=25 -t 6 -c:v libx264 "
                "-preset ultrafast -g 25 -f flv '%1'")
                .arg(url);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("end=$(($(date +%s) + 6)); until %1; do [ $(date +%s) -lt $end ] || exit 1; "
                                      "sleep 0.05; done")
                           .arg(ffmpeg)});
    }
    ~StrangerPublisher() {
        process.kill();
        process.waitForFinished();
    }
    // Whether it ended without ever publishing (waits for it to end).
    [[nodiscard]] bool refused() { return process.waitForFinished(15000) && process.exitCode() != 0; }

    QByteArray output() { return process.readAll(); }

private:
    QProcess process;
};

// The camera's high stream as a viewer gets it, once it plays (at most 20 s).
Probe cameraPicture(const StudioProcess& studio) {
    Probe found;
    (void)waitUntil([&] { return (found = probe(cameraStreamUrl(studio, kHighStream))).answered; }, 20s);
    return found;
}

TEST(StudioRtmpGuard, StrangerPublishingFirstAfterARestartIsRefusedAndTheCameraKeepsItsStreams) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    StrangerPublisher stranger(cameraStreamUrl(studio, kHighStream));
    // The stranger is at it, tried again and again, before the server is back.
    runEventLoopFor(300ms);
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});

    const Probe found = cameraPicture(studio);
    ASSERT_TRUE(found.answered) << found.output.toStdString() << studio.output().toStdString();
    EXPECT_EQ(found.width, 640) << "a viewer gets the stranger's picture";
    EXPECT_TRUE(stranger.refused()) << stranger.output().toStdString();
    // The publish key stays out of every log and of the control API.
    QFile nginxLog(studio.dataDir() + QStringLiteral("/rtmp/error.log"));
    ASSERT_TRUE(nginxLog.open(QIODevice::ReadOnly));
    EXPECT_FALSE(nginxLog.readAll().contains("key="));
    EXPECT_FALSE(studio.output().contains("key=")) << studio.output().toStdString();
    EXPECT_TRUE(studio.output().contains("refused: not the camera's key")) << studio.output().toStdString();
    EXPECT_FALSE(studio.controlGet(QStringLiteral("/camera")).toJson().contains("key"));
}

// Connections a stranger opens to the studio's publish gate and leaves silent hold up neither
// the gate nor the camera, which still gets its streams back after a restart.
TEST(StudioRtmpGuard, SilentConnectionsToThePublishGateLeaveTheCameraItsStreams) {
    constexpr int kSilent = 100;
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    QFile conf(studio.dataDir() + QStringLiteral("/rtmp/nginx.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray text = conf.readAll();
    const qsizetype at = text.indexOf("on_publish http://127.0.0.1:");
    ASSERT_GE(at, 0) << text.toStdString();
    const quint16 gatePort = text.mid(at + 28, 5).split('/').first().toUShort();
    // Each is counted once it connected: the gate closes a silent one after its request time,
    // which a slow (sanitized) run may reach before the last of them connected.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    int connected = 0;
    for (int i = 0; i < kSilent; ++i) {
        silent.push_back(std::make_unique<QTcpSocket>());
        QObject::connect(silent.back().get(), &QTcpSocket::connected, [&connected] { ++connected; });
        silent.back()->connectToHost(QHostAddress::LocalHost, gatePort);
    }
    ASSERT_TRUE(waitUntil([&] { return connected == kSilent; }, 10s)) << connected;

    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    const Probe found = cameraPicture(studio);
    EXPECT_TRUE(found.answered) << found.output.toStdString() << studio.output().toStdString();
    EXPECT_EQ(found.width, 640);
}

// How nginx goes down before a stranger takes its port.
enum class Outage { StoppedOnPurpose, Killed };

void PrintTo(Outage outage, std::ostream* os) {
    *os << (outage == Outage::Killed ? "Killed" : "StoppedOnPurpose");
}

class StudioRtmpSquatter : public testing::TestWithParam<Outage> {};

TEST_P(StudioRtmpSquatter, IsNeverPublishedToAndTheServerComesBackOnceItLeaves) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const qint64 nginx = nginxPid(studio);
    if (GetParam() == Outage::Killed)
        ASSERT_EQ(::kill(static_cast<pid_t>(nginx), SIGKILL), 0);
    else
        (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    ASSERT_TRUE(waitUntil([&] { return !running(nginx); }, 5s));

    auto squatter = std::make_unique<QTcpServer>();
    ASSERT_TRUE(squatter->listen(QHostAddress::LocalHost, studio.rtmpPort()));
    EXPECT_TRUE(waitUntil([&] { return studio.output().contains("is not the studio's own nginx"); }, 10s))
        << studio.output().toStdString();
    EXPECT_FALSE(squatter->hasPendingConnections()) << "the camera connected to the squatter";
    EXPECT_FALSE(rtmpStatus(studio).value("running").toBool(true));
    if (GetParam() == Outage::Killed) {
        EXPECT_TRUE(waitUntil([&] { return studio.output().contains("could not start again"); }, 5s));
    } else {
        const auto refused = studio.controlSend("POST", QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
        EXPECT_EQ(refused.status, 500);
        EXPECT_TRUE(refused.body.contains("could not serve RTMP")) << refused.body.toStdString();
    }

    squatter.reset();
    if (GetParam() == Outage::StoppedOnPurpose)
        (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    EXPECT_TRUE(waitUntil([&] { return rtmpStatus(studio).value("running").toBool(); }, 10s));
    const Probe found = cameraPicture(studio);
    EXPECT_TRUE(found.answered) << found.output.toStdString();
    EXPECT_EQ(found.width, 640);
}

INSTANTIATE_TEST_SUITE_P(Outages, StudioRtmpSquatter, testing::Values(Outage::StoppedOnPurpose, Outage::Killed));

// A killed nginx is started again on its own, said in the log and on the control API; one
// stopped on purpose stays stopped until it is asked to run again.
TEST(StudioRtmpSupervision, KilledServerIsStartedAgainAndStoppedOneStaysStopped) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const QJsonObject before = rtmpStatus(studio);
    EXPECT_TRUE(before.value("running").toBool());
    EXPECT_EQ(before.value("restarts").toInt(-1), 0);
    EXPECT_TRUE(before.value("last_exit").isNull());
    const qint64 killed = before.value("pid").toInteger();
    ASSERT_EQ(killed, nginxPid(studio));

    ASSERT_EQ(::kill(static_cast<pid_t>(killed), SIGKILL), 0);
    QJsonObject after;
    ASSERT_TRUE(waitUntil(
        [&] {
            after = rtmpStatus(studio);
            return after.value("running").toBool() && after.value("pid").toInteger() != killed;
        },
        5s))
        << studio.output().toStdString();
    EXPECT_EQ(after.value("restarts").toInt(), 1);
    EXPECT_EQ(after.value("last_exit").toString(), "killed by signal 9");
    EXPECT_EQ(after.value("port").toInt(), studio.rtmpPort());
    EXPECT_TRUE(studio.output().contains("ended: killed by signal 9")) << studio.output().toStdString();
    const Probe found = cameraPicture(studio);
    EXPECT_TRUE(found.answered) << found.output.toStdString();

    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    // Longer than any delay before a start again after a child that ran this briefly.
    runEventLoopFor(1500ms);
    const QJsonObject stopped = rtmpStatus(studio);
    EXPECT_FALSE(stopped.value("running").toBool(true));
    EXPECT_TRUE(stopped.value("stopped").toBool());
    EXPECT_FALSE(stopped.contains("pid"));
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    const QJsonObject again = rtmpStatus(studio);
    EXPECT_TRUE(again.value("running").toBool());
    EXPECT_FALSE(again.value("stopped").toBool(true));
    EXPECT_EQ(again.value("restarts").toInt(), 1) << "the stopped server was started again on its own";
}

// 300 connections from one address that never say a word: a viewer still plays.
TEST(StudioRtmpViewers, IdleConnectionsFromOneAddressLeaveRoomForViewers) {
    constexpr int kIdle = 300;
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    ASSERT_TRUE(cameraPicture(studio).answered);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, studio.rtmpPort());
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(idle.begin(), idle.end(),
                               [](const auto& s) { return s->state() == QAbstractSocket::ConnectedState; });
        },
        10s));
    // nginx has taken them all in.
    runEventLoopFor(500ms);

    const Probe found = probe(cameraStreamUrl(studio, kHighStream));
    EXPECT_TRUE(found.answered) << found.output.toStdString();
    EXPECT_EQ(found.width, 640);
}

}  // namespace
}  // namespace roulette::test

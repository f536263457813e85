// The camera's RTMP server against hostile peers on the same machine: a stranger who publishes
// the table's stream names first is refused and the camera keeps its streams; a stranger who
// takes the port while nginx is down is never published to; a killed nginx is started again
// and reported; idle connections from strangers keep to the limits of the viewers' port and
// leave the camera its room.

#include "../StudioProcess.h"
#include "SourceAddressRelay.h"
#include "StreamProbe.h"
#include "integration/studio/game/IdleConnections.h"
#include "support/WaitUntil.h"
#include "web/CasinoDocuments.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>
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

// A stranger publishing on the viewers' port or straight on the camera's (true).
class StudioRtmpGuard : public testing::TestWithParam<bool> {};

TEST_P(StudioRtmpGuard, StrangerPublishingFirstAfterARestartIsRefusedAndTheCameraKeepsItsStreams) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const int publishPort = rtmpStatus(studio).value("publish_port").toInt();
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    StrangerPublisher stranger(
        GetParam() ? QStringLiteral("rtmp://127.0.0.1:%1/tarvolivecasinolive-live/%2").arg(publishPort).arg(kHighStream)
                   : cameraStreamUrl(studio, kHighStream));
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

INSTANTIATE_TEST_SUITE_P(Ports, StudioRtmpGuard, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& port) {
                             return port.param ? "PublishPort" : "ViewersPort";
                         });

// Connections a stranger opens to the studio's publish gate and leaves silent hold up neither
// the gate nor the camera, which still gets its streams back after a restart.
TEST(StudioRtmpPublishGate, SilentConnectionsLeaveTheCameraItsStreams) {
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

// How nginx goes down before a stranger takes one of its ports: the viewers' or the camera's.
enum class Outage { StoppedOnPurpose, Killed };
struct Squatting {
    Outage outage;
    bool publishPort;
};

void PrintTo(const Squatting& squatting, std::ostream* os) {
    *os << (squatting.outage == Outage::Killed ? "Killed" : "StoppedOnPurpose")
        << (squatting.publishPort ? "PublishPort" : "ViewersPort");
}

class StudioRtmpSquatter : public testing::TestWithParam<Squatting> {};

TEST_P(StudioRtmpSquatter, IsNeverPublishedToAndTheServerComesBackOnceItLeaves) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const auto squatted = static_cast<quint16>(GetParam().publishPort ? rtmpStatus(studio).value("publish_port").toInt()
                                                                      : studio.rtmpPort());
    ASSERT_NE(squatted, 0);
    const qint64 nginx = nginxPid(studio);
    if (GetParam().outage == Outage::Killed)
        ASSERT_EQ(::kill(static_cast<pid_t>(nginx), SIGKILL), 0);
    else
        (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    ASSERT_TRUE(waitUntil([&] { return !running(nginx); }, 5s));

    auto squatter = std::make_unique<QTcpServer>();
    ASSERT_TRUE(squatter->listen(QHostAddress::LocalHost, squatted));
    EXPECT_TRUE(waitUntil([&] { return studio.output().contains("is not the studio's own nginx"); }, 10s))
        << studio.output().toStdString();
    EXPECT_FALSE(squatter->hasPendingConnections()) << "the camera connected to the squatter";
    EXPECT_FALSE(rtmpStatus(studio).value("running").toBool(true));
    if (GetParam().outage == Outage::Killed) {
        EXPECT_TRUE(waitUntil([&] { return studio.output().contains("could not start again"); }, 5s));
    } else {
        const auto refused = studio.controlSend("POST", QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
        EXPECT_EQ(refused.status, 500);
        EXPECT_TRUE(refused.body.contains("could not serve RTMP")) << refused.body.toStdString();
    }

    squatter.reset();
    if (GetParam().outage == Outage::StoppedOnPurpose)
        (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    EXPECT_TRUE(waitUntil([&] { return rtmpStatus(studio).value("running").toBool(); }, 10s));
    const Probe found = cameraPicture(studio);
    EXPECT_TRUE(found.answered) << found.output.toStdString();
    EXPECT_EQ(found.width, 640);
}

INSTANTIATE_TEST_SUITE_P(Outages, StudioRtmpSquatter,
                         testing::Values(Squatting{Outage::StoppedOnPurpose, false}, Squatting{Outage::Killed, false},
                                         Squatting{Outage::StoppedOnPurpose, true}, Squatting{Outage::Killed, true}));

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

// The viewers' total as the studio's nginx.conf sets it.
int viewersTotal(const StudioProcess& studio) {
    QFile conf(studio.dataDir() + QStringLiteral("/rtmp/nginx.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = conf.readAll();
    const qsizetype at = text.indexOf("limit_conn viewers ");
    return at < 0 ? 0 : text.mid(at + 19).split(';').first().toInt();
}

// The connections to 127.0.0.1 `port` that the server has taken in (accepted), from the
// kernel's table: those still waiting in its queue have no socket of the server's yet.
int acceptedOn(quint16 port) {
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int accepted = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // sl local_address rem_address st ... inode
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1] == local && fields[3] == "01" && fields[9] != "0")
            ++accepted;
    }
    return accepted;
}

bool cameraPublishesEveryStream(StudioProcess& studio) {
    const QJsonArray streams = studio.controlGet(QStringLiteral("/camera")).object().value("streams").toArray();
    return !streams.isEmpty() && std::all_of(streams.begin(), streams.end(), [](const QJsonValue& stream) {
        return stream.toObject().value("publishing").toBool();
    });
}

// As many descriptors as the hard limit allows, for a stranger that fills the viewers' total.
void raiseOpenFilesLimit() {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    limit.rlim_cur = limit.rlim_max;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
}

// A stranger's connections to the viewers' port that never say a word: past the limit of one
// address the next one from it is closed at once while a viewer from another address plays;
// and with the viewers' total filled from many addresses (and filled again as nginx closes
// them), a new viewer is refused but the camera, restarted meanwhile, publishes every stream.
TEST(StudioRtmpViewers, OneAddressAndAllStrangersKeepToTheirLimitsAndTheCameraStillPublishes) {
    constexpr int kPerAddress = 32;  // the studio's default
    raiseOpenFilesLimit();
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    ASSERT_TRUE(cameraPicture(studio).answered);
    SourceAddressRelay otherAddress(studio.rtmpPort(), "127.0.0.2");
    const QString otherViewer =
        QStringLiteral("rtmp://127.0.0.1:%1/tarvolivecasinolive-live/%2").arg(otherAddress.port()).arg(kHighStream);
    {
        gameserver::IdleConnections oneAddress(
            studio.rtmpPort(), kPerAddress + 1, [](int) { return std::string("127.0.0.1"); }, false);
        EXPECT_TRUE(waitUntil([&] { return oneAddress.openCount() == kPerAddress; }, 3s)) << oneAddress.openCount();
        EXPECT_FALSE(probe(cameraStreamUrl(studio, kHighStream)).answered) << "a viewer past its address's limit";
        const Probe found = probe(otherViewer);
        EXPECT_TRUE(found.answered) << found.output.toStdString();
        EXPECT_EQ(found.width, 640);
        EXPECT_EQ(oneAddress.openCount(), kPerAddress);
    }

    const int total = viewersTotal(studio);
    ASSERT_GT(total, kPerAddress);
    // 32 connections from each of 127.1.0.1, 127.1.0.2, ...
    gameserver::IdleConnections everyone(
        studio.rtmpPort(), total,
        [](int n) {
            const int address = n / kPerAddress;
            return "127.1." + std::to_string(address / 250) + "." + std::to_string(address % 250 + 1);
        },
        true);
    // nginx has taken them all in (some wait for the kernel's next try after a full queue).
    const auto allTakenIn = [&] { return acceptedOn(studio.rtmpPort()) >= total; };
    ASSERT_TRUE(waitUntil(allTakenIn, 10s)) << acceptedOn(studio.rtmpPort());
    EXPECT_FALSE(probe(otherViewer).answered) << "a viewer past the viewers' total";
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    EXPECT_TRUE(waitUntil(allTakenIn, 10s)) << acceptedOn(studio.rtmpPort());
    EXPECT_TRUE(waitUntil([&] { return cameraPublishesEveryStream(studio); }, 15s)) << studio.output().toStdString();
    QFile nginxLog(studio.dataDir() + QStringLiteral("/rtmp/error.log"));
    ASSERT_TRUE(nginxLog.open(QIODevice::ReadOnly));
    EXPECT_FALSE(nginxLog.readAll().contains("worker_connections are not enough"));
}

}  // namespace
}  // namespace roulette::test

// The studio's camera, seen from outside: the studio started as a process publishes its three
// streams with their timeline on its own nginx-rtmp server (read back with ffprobe), points the
// client's settings at it, reports each game's rest frame, stops and starts its RTMP server on
// the control API's word, and never leaves its nginx behind.

#include "../StudioProcess.h"
#include "StreamProbe.h"
#include "platform/NetConnection.h"
#include "support/WaitUntil.h"
#include "web/CasinoDocuments.h"

#include <pugixml.hpp>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
#include <stdexcept>

using namespace std::chrono_literals;

namespace roulette::test {
namespace {

QString settingsVideoServer(StudioProcess& studio, pugi::xml_document& document) {
    StudioProcess::Casino casino(studio);
    const auto reply = casino.get(QStringLiteral("/player/games/assets/settings.xml"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
    return QString::fromUtf8(document.document_element().child("videoservers").text().get());
}

// One studio with its camera for the cases that only watch it.
class StudioCamera : public testing::Test {
protected:
    static void SetUpTestSuite() {
        studio = new StudioProcess();
        studio->start();
        // The camera publishes once its server let each stream in.
        (void)waitUntil(
            [] {
                const QJsonArray streams =
                    studio->controlGet(QStringLiteral("/camera")).object().value("streams").toArray();
                return !streams.isEmpty() && std::all_of(streams.begin(), streams.end(), [](const QJsonValue& stream) {
                    return stream.toObject().value("publishing").toBool();
                });
            },
            10s);
    }
    static void TearDownTestSuite() {
        delete studio;
        studio = nullptr;
    }

    static QString streamUrl(const QString& name) { return cameraStreamUrl(*studio, name); }

    static inline StudioProcess* studio = nullptr;
};

struct StreamCase {
    const char* tableConfigKey;
    int width;
    int height;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.tableConfigKey;
}

class StudioCameraStream : public StudioCamera, public testing::WithParamInterface<StreamCase> {};

TEST_P(StudioCameraStream, IsPublishedAtItsSizeWithSound) {
    ASSERT_NE(studio->rtmpPort(), 0) << studio->output().toStdString();
    // The name the client plays: the table configuration's value for the stream.
    StudioProcess::Casino casino(*studio);
    const auto reply = casino.get(QStringLiteral("/cgibin/tableconfig.jsp?table_id=1&vt_id="));
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
    const QString name = QString::fromUtf8(
        document.document_element().child("gameconfig-param").attribute(GetParam().tableConfigKey).value());
    ASSERT_FALSE(name.isEmpty());

    const qint64 probed = QDateTime::currentMSecsSinceEpoch();
    const Probe found = probe(streamUrl(name));
    ASSERT_TRUE(found.answered) << found.output.toStdString();
    // The first picture a player gets was filmed about when it joined, by the stream's timeline
    // (the picture it joins at is the next key frame, a second at most).
    EXPECT_GT(found.firstFilmedMs, probed - 1000) << found.output.toStdString();
    EXPECT_LT(found.firstFilmedMs, QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(found.videoCodec, "h264");
    EXPECT_EQ(found.width, GetParam().width);
    EXPECT_EQ(found.height, GetParam().height);
    EXPECT_EQ(found.audioCodec, "aac");
}

INSTANTIATE_TEST_SUITE_P(Streams, StudioCameraStream,
                         testing::Values(StreamCase{"low_mob", 320, 240}, StreamCase{"med_mob", 480, 360},
                                         StreamCase{"high_mob", 640, 480}));

TEST_F(StudioCamera, UnknownStreamIsRefused) {
    const Probe found = probe(streamUrl(QStringLiteral("table9_high")));
    EXPECT_FALSE(found.answered);
}

TEST_F(StudioCamera, SettingsAndClientPointAtTheCamerasServer) {
    const QString server = QStringLiteral("127.0.0.1:%1").arg(studio->rtmpPort());
    pugi::xml_document document;
    EXPECT_EQ(settingsVideoServer(*studio, document), server);
    const auto hubs = document.document_element().child("mainhub_videoservers");
    EXPECT_EQ(QString::fromUtf8(hubs.text().get()), server);
    EXPECT_EQ(QString::fromUtf8(hubs.attribute("demo").value()), server);
    EXPECT_EQ(QString::fromUtf8(hubs.attribute("demoip").value()), server);
    EXPECT_EQ(studio->setting(QStringLiteral("client.ini"), QStringLiteral("DEFAULT_VIDEO_HOST")), server);
}

TEST_F(StudioCamera, EachGamesRestFrameIsReported) {
    (void)studio->controlPost(QStringLiteral("/results"), {{QStringLiteral("results"), QJsonArray{17}}});
    const QString gameId = studio->waitForBettingOpen();
    ASSERT_FALSE(gameId.isEmpty());
    ASSERT_TRUE(studio->waitForGameRecorded(gameId));
    QJsonObject rest;
    for (const auto& value : studio->controlGet(QStringLiteral("/camera")).object().value("rest_frames").toArray()) {
        if (value.toObject().value("game_id").toString() == gameId)
            rest = value.toObject();
    }
    ASSERT_FALSE(rest.isEmpty()) << "no rest frame for game " << gameId.toStdString();
    EXPECT_EQ(rest.value("number").toInt(), 17);
    EXPECT_FALSE(rest.value("game_number").toString().isEmpty());
    // A picture's own timestamp: the camera films 25 pictures a second.
    const qint64 timestamp = rest.value("timestamp_ms").toInteger();
    EXPECT_GT(timestamp, 0);
    EXPECT_EQ(timestamp % 40, 0);
}

// How the studio is stopped; its nginx ends with it every time, also when it is killed.
class StudioCameraStop : public testing::TestWithParam<int> {};

TEST_P(StudioCameraStop, LeavesNoNginxBehind) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const qint64 nginx = nginxPid(studio);
    ASSERT_TRUE(running(nginx));
    (void)studio.stop(GetParam());
    EXPECT_TRUE(waitUntil([&] { return !running(nginx); }, 10s)) << "nginx " << nginx << " still runs";
}

INSTANTIATE_TEST_SUITE_P(Signals, StudioCameraStop, testing::Values(SIGTERM, SIGINT, SIGKILL));

// The control API stops the RTMP server (its nginx ends, nothing answers on its port) and starts
// it again on the same port, where the camera publishes its streams once more.
TEST(StudioCameraControl, StoppedRtmpServerComesBackOnItsPortWithTheStreams) {
    StudioProcess studio;
    studio.start();
    ASSERT_NE(studio.rtmpPort(), 0) << studio.output().toStdString();
    const QString url = cameraStreamUrl(studio, QString::fromLatin1(studio::CasinoDocuments::kHighStream));
    const qint64 before = nginxPid(studio);
    ASSERT_TRUE(running(before));

    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});
    EXPECT_FALSE(running(before)) << "nginx " << before << " still runs";
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, studio.rtmpPort());
    EXPECT_FALSE(socket.waitForConnected(2000));
    EXPECT_FALSE(probe(url).answered);
    // Stopping a stopped server changes nothing.
    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}});

    (void)studio.controlPost(QStringLiteral("/rtmp"), {{QStringLiteral("running"), true}});
    const qint64 after = nginxPid(studio);
    EXPECT_NE(after, before);
    EXPECT_TRUE(running(after));
    // The publisher finds the server again on its own.
    Probe found;
    EXPECT_TRUE(waitUntil([&] { return (found = probe(url)).answered; }, 40s)) << found.output.toStdString();
    EXPECT_EQ(found.videoCodec, "h264");
    EXPECT_EQ(studio.controlSend("POST", QStringLiteral("/rtmp"), {{QStringLiteral("running"), "yes"}}).status, 400);
}

TEST(StudioWithoutCamera, NoCameraStartsNoNginxAndNamesThePlainHost) {
    StudioProcess studio({QStringLiteral("--no-camera")});
    studio.start();
    EXPECT_EQ(studio.rtmpPort(), 0);
    EXPECT_FALSE(QFile::exists(studio.dataDir() + QStringLiteral("/rtmp")));
    EXPECT_FALSE(studio.controlGet(QStringLiteral("/camera")).object().value("camera").toBool(true));
    pugi::xml_document document;
    EXPECT_EQ(settingsVideoServer(studio, document), "127.0.0.1");
    EXPECT_FALSE(studio.output().contains("camera"));
    EXPECT_EQ(studio.controlSend("POST", QStringLiteral("/rtmp"), {{QStringLiteral("running"), false}}).status, 409);
}

TEST(StudioWithoutCamera, MissingNginxIsOneLineAndTheTableRuns) {
    StudioProcess studio({QStringLiteral("--nginx"), QStringLiteral("/nonexistent/nginx")});
    studio.start();
    EXPECT_EQ(studio.rtmpPort(), 0);
    EXPECT_FALSE(studio.waitForBettingOpen().isEmpty());
    const QByteArray output = studio.output();
    const QList<QByteArray> lines = output.trimmed().split('\n');
    qsizetype cameraLines = 0;
    for (const QByteArray& line : lines)
        cameraLines += line.contains("camera") ? 1 : 0;
    EXPECT_EQ(cameraLines, 1) << output.toStdString();
    EXPECT_TRUE(output.contains("no camera: nginx not found at /nonexistent/nginx")) << output.toStdString();
}

TEST(StudioWithoutCamera, TakenRtmpPortStopsTheStart) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    StudioProcess studio({QStringLiteral("--rtmp-port"), QString::number(taken.serverPort())});
    try {
        studio.start();
        FAIL() << "the studio started on a taken RTMP port";
    } catch (const std::runtime_error& failure) {
        EXPECT_TRUE(QByteArray(failure.what()).contains("could not serve RTMP")) << failure.what();
    }
}

}  // namespace
}  // namespace roulette::test

/*
 * Exercises sending a call over a named local socket, with both ends in one process: the messenger
 * under test writes, and a QLocalServer in the fixture reads. What the sender learns comes back
 * through the callback given to send(), while what the receiver got collects in `lines`. The two
 * sides progress independently on the event loop, so a test that needs both waits for both before
 * it checks anything.
 */
#include "platform/qt/QtLocalMessenger.h"

#include "support/CallbackRelease.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace roulette {
namespace {

using test::waitUntil;

// Holds the arguments of one callback. Tests keep it in a std::optional, so that "not reported
// yet" differs from "reported as not delivered", which is also the default here.
struct Report {
    bool delivered = false;
    std::string detail;
};

// A receiving application: a local server on a unique name that collects whole lines.
class QtLocalMessengerTest : public ::testing::Test {
protected:
    QtLocalMessengerTest()
        : channel("roulette-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()) {
        // A socket file left under this name would make listen() fail on Unix, so it is removed
        // first.
        QLocalServer::removeServer(QString::fromStdString(channel));
        EXPECT_TRUE(receiver.listen(QString::fromStdString(channel)));
        QObject::connect(&receiver, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* connection = receiver.nextPendingConnection()) {
                // Each connection has a buffer of its own, so halves of lines from different
                // senders never mix. The readyRead handler shares ownership of it, which keeps it
                // alive after this loop has moved on.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(connection, &QLocalSocket::readyRead, [this, connection, buffer] {
                    buffer->append(connection->readAll());
                    qsizetype end = 0;
                    // One readyRead may bring part of a line or several lines. With "ab\ncd" in
                    // the buffer, end is 2, "ab\n" goes to `lines` and "cd" waits for the rest.
                    // The newline is kept because one test compares a line with encodeCall() byte
                    // for byte.
                    while ((end = buffer->indexOf('\n')) >= 0) {
                        lines.push_back(buffer->left(end + 1).toStdString());
                        buffer->remove(0, end + 1);
                    }
                });
            }
        });
    }

    std::string channel;
    QLocalServer receiver;
    std::vector<std::string> lines;
    QtLocalMessenger messenger;
};

TEST_F(QtLocalMessengerTest, CallReachesTheServerNamedAfterTheChannel) {
    std::optional<Report> report;
    // Markup and quotes in the argument show that it is escaped on the way into the JSON array and
    // comes back unchanged.
    const std::string balance = "<balance><balance>12.5</balance><tableName>Roulette \"1\"</tableName></balance>";
    messenger.send(channel, "updateBalance", {balance}, [&](bool delivered, const std::string& detail) {
        report = Report{delivered, detail};
    });
    // The callback must not run inside send(), so a caller can finish its own work before it hears
    // the result.
    EXPECT_FALSE(report);

    ASSERT_TRUE(waitUntil([&] { return report && !lines.empty(); }));
    EXPECT_TRUE(report->delivered);
    ASSERT_EQ(lines.size(), 1u);
    const QJsonArray call = QJsonDocument::fromJson(QByteArray::fromStdString(lines[0])).array();
    ASSERT_EQ(call.size(), 2);
    EXPECT_EQ(call[0].toString().toStdString(), "updateBalance");
    EXPECT_EQ(call[1].toString().toStdString(), balance);
    EXPECT_EQ(lines[0], QtLocalMessenger::encodeCall("updateBalance", {balance}));
}

TEST_F(QtLocalMessengerTest, CallsArriveEachOnItsOwnLine) {
    int reports = 0;
    for (int i = 0; i < 3; ++i) {
        // The argument holds a newline itself. JSON writes it as a backslash and an n, so it does
        // not end the line early; a raw one would split each call in two and the size check on
        // `lines` would fail.
        messenger.send(channel, "updateBalance", {"line\none " + std::to_string(i)},
                       [&](bool, const std::string&) { ++reports; });
    }
    ASSERT_TRUE(waitUntil([&] { return reports == 3 && lines.size() == 3; }));
    for (const std::string& line : lines) {
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(line)).array().size(), 2);
    }
}

TEST_F(QtLocalMessengerTest, ChannelWithoutListenerReportsFailureOnALaterTurn) {
    std::optional<Report> report;
    messenger.send(channel + "-nobody", "updateBalance", {"<balance/>"},
                   [&](bool delivered, const std::string& detail) {
                       report = Report{delivered, detail};
                   });
    EXPECT_FALSE(report);
    ASSERT_TRUE(waitUntil([&] { return report.has_value(); }));
    EXPECT_FALSE(report->delivered);
    EXPECT_FALSE(report->detail.empty());
}

TEST_F(QtLocalMessengerTest, SendWithoutReportAndDestroyedMessengerAreHarmless) {
    int reports = 0;
    test::CallbackRelease orphan;
    {
        QtLocalMessenger shortLived;
        shortLived.send(channel, "updateBalance", {"<balance/>"});
        // The callback owns the token, so the token is released when the callback is destroyed,
        // whether or not it ever ran.
        shortLived.send(channel + "-nobody", "updateBalance", {"<balance/>"},
                        [&reports, held = orphan.token()](bool, const std::string&) { ++reports; });
    }
    EXPECT_TRUE(orphan.released());
    // The report of a finished call is let go with its connection, so it cannot come twice.
    test::CallbackRelease after;
    messenger.send(channel, "updateBalance", {"<after/>"},
                   [&reports, held = after.token()](bool, const std::string&) { ++reports; });
    ASSERT_TRUE(waitUntil([&] { return after.released(); }));
    // One report in total: the callback of the destroyed messenger added nothing, and the last
    // call was reported once before its callback was let go.
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace roulette

/*
 * Checks that a Qt warning fails the running test unless a live ExpectedQtWarning matches part of
 * its text, and is recorded either way. takeQtWarnings() returns the list and empties it, so each
 * test calls it first to drop earlier warnings.
 */
#include "support/QtMessages.h"

#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace roulette::test {
namespace {

TEST(QtMessages, UnexpectedQtWarningFailsTheRunningTest) {
    (void)takeQtWarnings();
    EXPECT_NONFATAL_FAILURE(qWarning("socket notifier lost"), "Unexpected Qt warning: socket notifier lost");
    EXPECT_EQ(takeQtWarnings(), std::vector<std::string>{"socket notifier lost"});
}

TEST(QtMessages, ExpectedWarningIsRecordedButFailsNothing) {
    (void)takeQtWarnings();
    {
        ExpectedQtWarning expected("certificate");
        qWarning("bad certificate on 127.0.0.1");
        EXPECT_EQ(expected.seen(), 1);
    }
    EXPECT_EQ(takeQtWarnings(), std::vector<std::string>{"bad certificate on 127.0.0.1"});
    // The expectation ended with its scope, so a similar text fails again.
    EXPECT_NONFATAL_FAILURE(qWarning("bad certificate again"), "Unexpected Qt warning");
}

TEST(QtMessages, DebugMessagesAreNeitherRecordedNorFailures) {
    (void)takeQtWarnings();
    qDebug("just saying");
    qInfo("for your information");
    EXPECT_TRUE(takeQtWarnings().empty());
}

}  // namespace
}  // namespace roulette::test

// main() of the test binaries that need Qt: a QApplication on the offscreen platform (unless
// QT_QPA_PLATFORM says otherwise), the recording Qt message handler, then GoogleTest.

#include "support/QtMessages.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    roulette::test::installQtMessageHandler();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("roulette-tests"));
    return RUN_ALL_TESTS();
}

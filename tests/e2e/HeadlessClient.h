#pragma once

#include "integration/studio/StudioProcess.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {

// roulette-mobile headless in free play on the studio's settings, with a bet plan, `--games`
// and an observation file, in a folder of its own.
struct HeadlessClient {
    QTemporaryDir work;
    QString observePath = work.path() + "/observe.jsonl";
    QProcess process;

    // Writes the plan and starts the client; a fatal failure when it cannot.
    void start(StudioProcess& studio, const char* plan, int games) {
        ASSERT_TRUE(work.isValid());
        const QString planPath = work.path() + "/plan.txt";
        {
            QFile file(planPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(plan);
        }
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(
            QStringLiteral(ROULETTE_MOBILE_BIN),
            {"--config", studio.dataDir() + "/client.ini", "--storage", work.path() + "/storage", "--headless",
             "--play", "free", "--bot", planPath, "--games", QString::number(games), "--observe", observePath});
        ASSERT_TRUE(process.waitForStarted());
    }
};

}  // namespace roulette::test

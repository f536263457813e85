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
// and an observation file, in a folder of its own. The client is stopped when it goes.
struct HeadlessClient {
    QTemporaryDir work;
    QString observePath = work.path() + "/observe.jsonl";
    QProcess process;

    ~HeadlessClient() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Writes the plan and starts the client with `extra` arguments (e.g. the variant); a fatal
    // failure when it cannot.
    void start(StudioProcess& studio, const char* plan, int games, const QStringList& extra = {}) {
        ASSERT_TRUE(work.isValid());
        const QString planPath = work.path() + "/plan.txt";
        {
            QFile file(planPath);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(plan);
        }
        process.setStandardOutputFile(work.path() + "/terminal.out");
        process.setStandardErrorFile(work.path() + "/terminal.err");
        process.start(QStringLiteral(ROULETTE_MOBILE_BIN),
                      QStringList{"--config", studio.dataDir() + "/client.ini", "--storage", work.path() + "/storage",
                                  "--headless", "--play", "free", "--bot", planPath, "--games", QString::number(games),
                                  "--observe", observePath} +
                          extra);
        ASSERT_TRUE(process.waitForStarted());
    }

    // What the client wrote to its terminal, standard output and error.
    [[nodiscard]] QByteArray terminal() const { return contents("/terminal.out") + contents("/terminal.err"); }

    // The player's public id the client keeps in its local storage.
    [[nodiscard]] QByteArray storedUserId() const {
        for (const QByteArray& line : contents("/storage/storage.ini").split('\n')) {
            if (line.startsWith("userID="))
                return line.mid(7).trimmed();
        }
        return {};
    }

private:
    [[nodiscard]] QByteArray contents(const QString& name) const {
        QFile file(work.path() + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace roulette::test

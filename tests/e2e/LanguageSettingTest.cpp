// roulette-mobile's LANGUAGE setting against a real roulette-studio: the start screen offers that
// language first and the start-up loads its document; English when nothing is set; a language
// the client does not offer stops it before anything starts.
#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef ROULETTE_MOBILE_BIN
#error "ROULETTE_MOBILE_BIN must name the roulette-mobile executable"
#endif

namespace roulette::test {
namespace {

// One studio process serves a whole test suite, while each test has its own folder, observation
// path and client run. A test clears the studio's request log, lets run() block until the client
// ends, and then compares the exit code with what the studio logged and what the client wrote. The
// log is shared between cases, so it has to be cleared before run(), or an earlier case's document
// would be counted again.
struct LanguageCase {
    const char* name;
    QStringList arguments;
    const char* document;  // the language document the start-up asks for
};

class LanguageSetting : public testing::TestWithParam<LanguageCase> {
protected:
    // The TEST_P cases and the TEST_F test are two suites to googletest, so this runs once for
    // each of them, with the pointer reset in between.
    static void SetUpTestSuite() {
        studio = new StudioProcess();
        studio->start();
    }
    static void TearDownTestSuite() {
        delete studio;
        studio = nullptr;
    }

    // Runs the client headless in free play until its picture of the laid-out screen.
    int run(const QStringList& arguments) {
        // EXPECT and not ASSERT, as a fatal assertion returns void and cannot stand in a function
        // returning int.
        EXPECT_TRUE(work.isValid());
        QProcess client;
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral(ROULETTE_MOBILE_BIN),
                     QStringList{"--config", studio->dataDir() + "/client.ini", "--storage", work.path() + "/storage",
                                 "--headless", "--play", "free", "--screenshot", work.path() + "/stage.png",
                                 "--observe", observePath} +
                         arguments);
        // A client that fails to start or is still running after 30 s gives -1, a code neither
        // test expects; `errors` then stays empty.
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished(5000);
            return -1;
        }
        errors = QString::fromUtf8(client.readAllStandardError());
        return client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
    }

    // Keeps the order and the repeats of the log, so comparing with a one-element list also fails
    // when a document is asked for twice or a second language is loaded.
    static QStringList languagePaths() {
        QStringList paths;
        for (const auto& entry : studio->controlGet("/requests").array()) {
            const QString path = entry.toObject().value("path").toString();
            if (path.startsWith(QStringLiteral("/player/games/languages/")))
                paths << path;
        }
        return paths;
    }

    static inline StudioProcess* studio = nullptr;
    QTemporaryDir work;
    // Built from `work`, which therefore has to be declared above it.
    QString observePath = work.path() + "/observe.jsonl";
    QString errors;
};

TEST_P(LanguageSetting, TheStartScreenOffersItAndTheStartUpLoadsItsDocument) {
    (void)studio->controlSend("DELETE", "/requests");
    ASSERT_EQ(run(GetParam().arguments), 0) << errors.toStdString();
    EXPECT_EQ(languagePaths(), QStringList{QString::fromLatin1(GetParam().document)});
    QString shown;
    for (const QJsonObject& line : readObservation(observePath)) {
        if (line.value("event").toString() == "start_screen")
            shown = line.value("language").toString();
    }
    // The last start_screen line counts. The expected language comes from the document's file
    // name: /player/games/languages/it.xml gives it.xml, then it.
    EXPECT_EQ(shown, QString::fromLatin1(GetParam().document).section('/', -1).section('.', 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageSetting,
    testing::Values(LanguageCase{"NothingSet", {}, "/player/games/languages/en.xml"},
                    LanguageCase{"Italian", {"--set", "LANGUAGE=it"}, "/player/games/languages/it.xml"},
                    LanguageCase{"German", {"--set", "LANGUAGE=de"}, "/player/games/languages/de.xml"}),
    [](const testing::TestParamInfo<LanguageCase>& param) { return std::string(param.param.name); });

TEST_F(LanguageSetting, ALanguageNotOfferedExitsWith2BeforeConnecting) {
    (void)studio->controlSend("DELETE", "/requests");
    EXPECT_EQ(run({"--set", "LANGUAGE=fr"}), 2);
    EXPECT_TRUE(errors.contains("LANGUAGE must be one of en, it, de")) << errors.toStdString();
    EXPECT_TRUE(studio->controlGet("/requests").array().isEmpty());
}

}  // namespace
}  // namespace roulette::test

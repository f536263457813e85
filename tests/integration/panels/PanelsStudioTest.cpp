// The result and information panels against a real studio over HTTPS: the recent results,
// the help document, the player's game history and the table's statistics, through the Qt
// transport.

#include "integration/studio/StudioProcess.h"

#include "app/FreshProcess.h"
#include "display/TextField.h"
#include "platform/DocumentLoader.h"
#include "platform/HttpTransport.h"
#include "platform/Platform.h"
#include "platform/qt/QtPlatform.h"
#include "support/WaitUntil.h"
#include "tables/HelpText.h"
#include "tables/History.h"
#include "tables/InfoPanelTexts.h"
#include "tables/MobileGameHistory.h"
#include "tables/MobileHelp.h"
#include "tables/MobileStatistics.h"
#include "tables/StatisticsDocument.h"
#include "tables/TableLimitRows.h"
#include "ui/Language.h"
#include "utilities/Config.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"
#include "utilities/SettingsFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace roulette::test {
namespace {

// The fixture leaves a test with a running studio, a Qt platform pointed at it and a launched
// player, whose user and table ids are in GlobalConfig. The tests build their panels on the
// platform and ask the studio itself for the expected values.
class PanelsStudio : public testing::Test {
protected:
    // The order matters: the studio writes to the data folder from which client.ini is read, the
    // settings then give the host and the CA file, and the launch needs the finished platform. A
    // fatal failure here, or in the launch it calls, keeps the test body from running.
    void SetUp() override {
        studio.start();
        SettingsFile settings;
        const auto loaded = settings.load((studio.dataDir() + "/client.ini").toStdString());
        ASSERT_TRUE(loaded.ok) << loaded.error;
        GlobalConfig::applySettings(settings.all());
        GlobalConfig::useHost(settings.get("FREE_PLAY_HOST"));
        qt = std::make_unique<QtPlatform>(
            QtPlatformOptions{settings.get("CA_FILE"), storage.path().toStdString() + "/storage", {}});
        platform = std::make_unique<Platform>(qt->platform());
        launchFreePlay();
    }

    // The platform is made of what qt handed out, so it has to go before qt does.
    void TearDown() override {
        platform.reset();
        qt.reset();
    }

    // A free-play launch on the panels' own transport, so the studio knows the player.
    void launchFreePlay() {
        // The loader is local, so the wait below must end before this function returns. The
        // document is read out of it while it still exists.
        DocumentLoader launcher("launch", platform->http, platform->scheduler);
        launcher.add(GlobalConfig::SERVER_PATH + GlobalConfig::FREE_PLAY_PATH +
                         "?client=generic&version=social&aid=" + GlobalConfig::AFFILIATE_ID,
                     "launch");
        launcher.start();
        ASSERT_TRUE(waitUntil([&] { return launcher.loaded("launch"); }, std::chrono::seconds(10)));
        const pugi::xml_node root = launcher.getXml("launch")->document_element();
        // A missing element gives an empty text in pugixml rather than an error, so the two checks
        // below are what catches a reply without the ids.
        GlobalConfig::USER_ID = root.child("user_id").text().get();
        GlobalConfig::TABLE_ID = root.child("table_id").text().get();
        ASSERT_FALSE(GlobalConfig::USER_ID.empty());
        ASSERT_FALSE(GlobalConfig::TABLE_ID.empty());
    }

    // Reads the studio's own request log and counts the entries whose path equals the given one
    // exactly, so a longer or shorter path does not count.
    [[nodiscard]] int requestsTo(const QString& path) {
        int count = 0;
        for (const auto& entry : studio.controlGet(QStringLiteral("/requests")).array()) {
            count += entry.toObject().value("path").toString() == path ? 1 : 0;
        }
        return count;
    }

    // Declared first, so it is constructed before the studio and the platform and destroyed after
    // them.
    FreshProcess fresh;
    StudioProcess studio;
    QTemporaryDir storage;
    std::unique_ptr<QtPlatform> qt;
    std::unique_ptr<Platform> platform;
};

// The studio is asked directly until it has a result for the table. Only then does the panel load,
// so an empty strip cannot come merely from a table with no finished game.
TEST_F(PanelsStudio, RecentResultsOfTheTableFillTheStrip) {
    const QString path = QStringLiteral("/cgibin/roulette/history.jsp?count=15&table_id=") +
                         QString::fromStdString(GlobalConfig::TABLE_ID);
    StudioProcess::Casino casino(studio);
    ASSERT_TRUE(waitUntil([&] { return casino.get(path).body.contains("<result"); }, std::chrono::seconds(30)));

    // The placeholders stand where the direct request above has 15 and the table id. The path is
    // set before the History is created.
    Config::HISTORY_JSP_PATH =
        GlobalConfig::SERVER_PATH + "/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#";
    History history(*platform);
    history.initialize();
    history.requestHistory();
    ASSERT_TRUE(waitUntil([&] { return history.results().loaded(); }, std::chrono::seconds(10)));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(history.results().entries().empty());
    const RecentResult& newest = history.results().entries().front();
    EXPECT_FALSE(newest.id.empty());
    // Row 0 must hold the newest entry. The expected text comes from the same look() table, so
    // this checks the placing of the result, not the wording of the look.
    EXPECT_EQ(history.row(0)->text().toStdString(), RecentResults::look(newest.value).text);
}

// The Qt transport, counting the requests handed to it.
class CountingTransport : public HttpTransport {
public:
    // Keeps a reference only, so the wrapped transport must outlive this object.
    explicit CountingTransport(HttpTransport& qt) : real(qt) {}
    RequestId send(const HttpRequest& request, OwnerToken owner, Completion done) override {
        // Counted before it is passed on, so a request that fails or is cancelled later still
        // counts.
        ++sent;
        return real.send(request, std::move(owner), std::move(done));
    }
    void cancel(RequestId id) override { real.cancel(id); }

    int sent = 0;

private:
    HttpTransport& real;
};

TEST_F(PanelsStudio, HelpIsLoadedOnceAndShownAsRichText) {
    CountingTransport counting(platform->http);
    // The same services as the fixture's platform with only the transport replaced. The
    // initialisers go by position, so their order must follow the members of Platform. The counter
    // is declared before this and the help, and so outlives both.
    Platform counted{platform->scheduler, platform->frames,    counting,
                     platform->storage,   platform->messenger, platform->device,
                     platform->speech,    platform->newSocket, platform->newVideoConnection};
    MobileHelp help(counted);
    help.initialize();
    help.showHelp();
    ASSERT_TRUE(waitUntil([&] { return help.helpLoaded(); }, std::chrono::seconds(10)));
    EXPECT_EQ(help.title().text(), "Help");
    EXPECT_TRUE(help.text().plainText().contains("EUROPEAN ROULETTE"));
    // Closing and opening again is the point of the test: the second showing has to use the
    // document already loaded.
    help.close();
    help.showHelp();
    // A request would be handed to the transport inside showHelp; the one sent has arrived.
    EXPECT_EQ(counting.sent, 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/player/games/help/en/roulette/mobile.xml")), 1);
}

// The help names every bet type of the limits list with the payout the list gives it.
// In each language the studio serves, the help names every bet as the limits list does and
// gives its payout the same way, and names the betting options as their buttons do.
class PanelsStudioInLanguage : public PanelsStudio, public testing::WithParamInterface<const char*> {
protected:
    // The studio's language document of the case, in force as the start-up puts it.
    void loadLanguage() {
        // The case's value is also the document's name, so "it" loads it.xml from the language
        // path. It must be set before the address is put together below.
        GlobalConfig::LANGUAGE = GetParam();
        DocumentLoader loader("language", platform->http, platform->scheduler);
        loader.add(GlobalConfig::SERVER_PATH + GlobalConfig::LANGUAGE_PATH + GlobalConfig::LANGUAGE + ".xml",
                   "language");
        loader.start();
        ASSERT_TRUE(waitUntil([&] { return loader.loaded("language"); }, std::chrono::seconds(10)));
        Language::getInstance().xml(*loader.getXml("language"));
    }
};

TEST_P(PanelsStudioInLanguage, HelpGivesEveryPayoutAsTheLimitsListDoes) {
    // Comes before the help is created, because the language is part of the help's address: for
    // "de" the studio must see one request for /player/games/help/de/roulette/mobile.xml.
    loadLanguage();
    MobileHelp help(*platform);
    help.initialize();
    help.showHelp();
    ASSERT_TRUE(waitUntil([&] { return help.helpLoaded(); }, std::chrono::seconds(10)));
    EXPECT_EQ(requestsTo(QStringLiteral("/player/games/help/%1/roulette/mobile.xml").arg(GetParam())), 1);
    // Both sides are put in lower case, so a difference in capitals between the help and the
    // language document does not fail the test.
    const QString text = help.text().plainText().toLower();
    for (const TableLimitRow& row : TableLimitRows::ALL_LIMITS) {
        const std::string name = Language::getInstance().getProperty(row.betType);
        // Name and payout are searched for as one string with a single space between them, so a
        // right payout standing beside another bet does not pass.
        const QString line = QString::fromStdString(name + " " + InfoPanelTexts::payout(row.payout)).toLower();
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    for (const char* button : {"rebet", "doublebet", "undo"}) {  // the betting options, named as their buttons
        const QString name = QString::fromStdString(Language::getInstance().getProperty(button)).toLower();
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
    }
}

// SetUp runs again for each language, so the request count of one case does not carry over to the
// next.
INSTANTIATE_TEST_SUITE_P(ServedLanguages, PanelsStudioInLanguage, testing::Values("en", "it", "de"));

TEST_F(PanelsStudio, GameHistoryOfThePlayerShowsItsCurrencyAndHeading) {
    MobileGameHistory window(*platform);
    window.initialize();
    window.showHistory();
    // The title carries the loading mark until the answer is in, so its going away is the sign to
    // continue.
    ASSERT_TRUE(waitUntil([&] { return !window.title().text().endsWith("(loading...)"); }, std::chrono::seconds(10)));
    EXPECT_TRUE(window.title().text().startsWith("History ("));
    // The test plays no game for this new player, so it looks for the heading row and not for rows
    // of games.
    EXPECT_NE(window.rows().child<Clip>(QStringLiteral("GameHistoryTitleRow")), nullptr);
    window.close();
    EXPECT_TRUE(window.rows().childItems().isEmpty());
}

TEST_F(PanelsStudio, StatisticsWindowShowsTheStudiosLastResults) {
    StudioProcess::Casino casino(studio);
    const QString path = QStringLiteral("/cgibin/roulette/statistics.jsp?table_id=%1&count=500")
                             .arg(QString::fromStdString(GlobalConfig::TABLE_ID));
    // Fetches the statistics from the studio without the window and reads them with
    // StatisticsDocument, giving a list that can be compared with what the window shows.
    const auto studioNumbers = [&] {
        const auto reply = casino.get(path);
        pugi::xml_document document;
        (void)document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size()));
        return StatisticsDocument::read(document).numbers();
    };
    ASSERT_TRUE(waitUntil([&] { return !studioNumbers().empty(); }, std::chrono::seconds(30)));

    Config::STATISTICS_JSP_PATH =
        GlobalConfig::SERVER_PATH + "/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#";
    MobileStatistics window(*platform);
    window.initialize();
    // Games go on while the window loads: compare with the studio's answers before and after.
    bool same = false;
    // A game that ends between the two studio answers makes them differ, and the attempt proves
    // nothing. It is then repeated, up to ten times, and one undisturbed match is enough.
    for (int attempt = 0; attempt < 10 && !same; ++attempt) {
        const std::vector<int> before = studioNumbers();
        window.showStatistics();
        // The status also changes when loading fails, so the check of rules() below tells the
        // cases apart and prints the status text.
        ASSERT_TRUE(waitUntil([&] { return window.status().text() != "Loading..."; }, std::chrono::seconds(10)));
        window.showWindow(StatisticsRules::kLongWindow);
        ASSERT_NE(window.rules(), nullptr) << window.status().text().toStdString();
        const std::deque<int>& shown = window.rules()->newestFirst();
        // The second studio answer is taken after the window has loaded. If it equals the first,
        // the window's numbers must equal them too, in the same order.
        same = before == studioNumbers() && std::vector<int>(shown.begin(), shown.end()) == before;
        // Closed so that the next attempt starts from a fresh showing.
        window.close();
    }
    EXPECT_TRUE(same);
    // A lower bound, since the number of attempts varies from run to run.
    EXPECT_GE(requestsTo(QStringLiteral("/cgibin/roulette/statistics.jsp")), 1);
}

}  // namespace
}  // namespace roulette::test

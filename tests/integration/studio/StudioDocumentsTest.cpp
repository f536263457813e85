// The casino web server's documents, fetched over real HTTPS from a running studio and
// read the way the client reads them.

#include "StudioProcess.h"

#include "media/VideoSettings.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetType.h"

#include <pugixml.hpp>

#include <QJsonArray>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace roulette::test {
namespace {

// Fetches the studio's web documents over HTTPS and checks the fields a client would read from
// them. One studio process and one client are started for the whole suite, and a launch request
// made first yields the table id that later requests put in their addresses. Tests go mostly
// through `fetch`, which parses a reply and hands back its root element; those that expect a
// refusal look at the bare status. Since the process and its client are shared, whatever a test
// leaves in the studio is still there for the next one.
class StudioDocuments : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        studio = new StudioProcess();
        studio->start();
        casino = new StudioProcess::Casino(*studio);
        // The launch goes through the shared client, and it has to come before the tests: bet spot
        // data is expected to be "online" for this client but not for one that never launched.
        const auto launch =
            casino->get(QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a&email="));
        ASSERT_EQ(launch.status, 200);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(launch.body.constData(), static_cast<std::size_t>(launch.body.size())));
        // A missing element reads as empty text in pugixml, so a launch without a table id passes
        // here and is caught by the emptiness check in LaunchNamesPlayerRoomAndTable.
        tableId = QString::fromStdString(document.document_element().child("table_id").text().get());
    }
    static void TearDownTestSuite() {
        // The client was built from the studio object, so it goes first, in the reverse order of
        // construction.
        delete casino;
        delete studio;
    }

    // The document at `path`, parsed; fails the test when it is not well-formed XML.
    static pugi::xml_node fetch(pugi::xml_document& document, const QString& path) {
        // The checks here are EXPECT because gtest's ASSERT macros cannot be used in a function
        // that returns a value. After a failure the caller still gets a node, possibly a null one,
        // whose children and texts read as empty.
        const auto reply = casino->get(path);
        EXPECT_EQ(reply.status, 200) << path.toStdString();
        // `load_buffer` works on its own copy, so the reply may end with this function. The
        // returned node is a handle into the caller's `document`, which must outlive every use of
        // it.
        const auto parsed = document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size()));
        EXPECT_TRUE(parsed) << path.toStdString() << ": " << parsed.description();
        return document.document_element();
    }

    // Static because gtest makes a new fixture object for each test, while these must last from
    // the suite's set-up to its tear-down.
    static inline StudioProcess* studio = nullptr;
    static inline StudioProcess::Casino* casino = nullptr;
    static inline QString tableId;
};

TEST_F(StudioDocuments, LaunchNamesPlayerRoomAndTable) {
    pugi::xml_document document;
    const auto root =
        fetch(document, QStringLiteral("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=a&email="));
    // Comparing with "" catches an absent element as well as an empty one, since both read as
    // empty text.
    EXPECT_STRNE(root.child("user_id").text().get(), "");
    EXPECT_STRNE(root.child("room").text().get(), "");
    // This is the client's second launch, so the check also requires that launching again names
    // the same table.
    EXPECT_EQ(tableId.toStdString(), root.child("table_id").text().get());
    EXPECT_FALSE(tableId.isEmpty());
}

TEST_F(StudioDocuments, BetSpotDataHasEverySpotWithPayoutAndWinners) {
    pugi::xml_document document;
    const auto root = fetch(document, QStringLiteral("/cgibin/roulette/gamedata.jsp?table_id=") + tableId);
    EXPECT_STREQ(root.child("session").text().get(), "online");
    EXPECT_STREQ(root.child("sitting").text().get(), "true");
    // Payouts are whole returns with the stake included: a straight bet is 36 here, while the help
    // text tested below words it as 35 to 1.
    const std::map<BetType, int> payouts = {{BetType::Straight, 36}, {BetType::Split, 18},    {BetType::Trio, 12},
                                            {BetType::Corner, 9},    {BetType::SixNumber, 6}, {BetType::Column, 3},
                                            {BetType::Dozen, 3},     {BetType::Red, 2},       {BetType::Black, 2},
                                            {BetType::Even, 2},      {BetType::Odd, 2},       {BetType::High, 2},
                                            {BetType::Low, 2}};
    std::set<int> seen;
    for (const auto betcode : root.children("betcode")) {
        const int id = betcode.attribute("id").as_int();
        // Must stop the test on an unknown id, because the lines below dereference the spot's type
        // and look it up in `payouts`, where `at` throws for a type not listed.
        ASSERT_TRUE(BetSpotCatalogue::isSpot(id)) << id;
        // `insert` reports false in `second` when the id is already in the set, which is how a
        // repeated spot shows.
        EXPECT_TRUE(seen.insert(id).second) << "spot " << id << " twice";
        EXPECT_EQ(betcode.attribute("payout").as_double(), payouts.at(*BetSpotCatalogue::type(id))) << id;
        EXPECT_EQ(betcode.attribute("winners").value(), BetSpotCatalogue::winnersText(id)) << id;
        EXPECT_STRNE(betcode.attribute("name").value(), "") << id;
    }
    // The set holds distinct ids that passed the catalogue check, so this count proves that none
    // is left out, provided the catalogue has 163 spots. Id 3 is a gap in the numbering and must
    // not appear.
    EXPECT_EQ(seen.size(), 163u);
    EXPECT_EQ(seen.count(3), 0u);
    // A worked case independent of the catalogue: spot 109 covers the corner 1, 2, 4 and 5,
    // written in ascending order with commas and no spaces.
    const auto corner = root.find_child_by_attribute("betcode", "id", "109");
    EXPECT_STREQ(corner.attribute("winners").value(), "1,2,4,5");
}

TEST_F(StudioDocuments, BetSpotDataIsOfflineWithoutASession) {
    // A second client of the same studio that never launched; it asks for a table that exists, so
    // the session is the only thing it lacks.
    StudioProcess::Casino stranger(*studio);
    const auto reply = stranger.get(QStringLiteral("/cgibin/roulette/gamedata.jsp?table_id=") + tableId);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(reply.body.constData(), static_cast<std::size_t>(reply.body.size())));
    EXPECT_STRNE(document.document_element().child("session").text().get(), "online");
}

TEST_F(StudioDocuments, StateCarriesTableChipsAndLimits) {
    pugi::xml_document document;
    const auto root = fetch(document, QStringLiteral("/cgibin/roulette/state.jsp?table_id=%1&vt_id=").arg(tableId));
    EXPECT_STRNE(root.child("table").text().get(), "");
    EXPECT_STREQ(root.child("chip_amounts").text().get(), "1,5,10,25,100,500");
    // The default of -1 makes a missing limit fail: an absent minimum is not above 0, and an
    // absent maximum is not above a positive minimum.
    const double minimum = root.child("table_bet_min_limit").text().as_double(-1);
    const double maximum = root.child("table_bet_max_limit").text().as_double(-1);
    EXPECT_GT(minimum, 0);
    EXPECT_GT(maximum, minimum);
    // `size` counts bytes, not characters: a euro sign takes three bytes in UTF-8 and just fits.
    EXPECT_LE(std::string(root.child("currency_code").text().get()).size(), 3u);  // one UTF-8 symbol
    EXPECT_FALSE(root.child("error"));
}

TEST_F(StudioDocuments, TableConfigurationHasEveryLimitPairAndStreams) {
    pugi::xml_document document;
    const auto root = fetch(document, QStringLiteral("/cgibin/tableconfig.jsp?table_id=%1&vt_id=").arg(tableId));
    const auto param = root.child("gameconfig-param");
    ASSERT_TRUE(param);
    // Each name is a prefix of two attributes, so "six_number" is looked up as
    // `six_number_bet_min` and `six_number_bet_max`.
    for (const char* type : {"straight", "split", "trio", "corner", "six_number", "column", "dozen", "red", "black",
                             "even", "odd", "high", "low"}) {
        const double minimum = param.attribute((std::string(type) + "_bet_min").c_str()).as_double(-1);
        const double maximum = param.attribute((std::string(type) + "_bet_max").c_str()).as_double(-1);
        EXPECT_GT(minimum, 0) << type;
        EXPECT_GT(maximum, minimum) << type;
    }
    // Compared as text, so the limit must be written exactly "2"; "2.00" would fail although the
    // number is equal.
    EXPECT_STREQ(param.attribute("split_bet_min").value(), "2");
    EXPECT_STREQ(param.attribute("demo").value(), "false");
    for (const char* stream : {"low_mob", "med_mob", "high_mob"})
        EXPECT_STRNE(param.attribute(stream).value(), "");
}

TEST_F(StudioDocuments, UnknownTableGetsAnErrorElement) {
    pugi::xml_document document;
    // `fetch` expects status 200, so an unknown table is reported inside a well-formed document
    // and not as an HTTP error.
    const auto root = fetch(document, QStringLiteral("/cgibin/roulette/state.jsp?table_id=nope&vt_id="));
    EXPECT_STRNE(root.child("error").attribute("id").value(), "");
}

TEST_F(StudioDocuments, GlobalUrlsPointAtServedPaths) {
    pugi::xml_document document;
    const auto root = fetch(document, QStringLiteral("/player/games/assets/globalurls.xml"));
    EXPECT_STREQ(root.child("languages").text().get(), "/player/games/languages/");
    EXPECT_STREQ(root.child("styles").text().get(), "/player/games/styles/");
    for (const char* key :
         {"logging", "table_config", "balance", "roulette_state", "roulette_gamedata", "roulette_placebets"}) {
        const std::string path = root.child(key).text().get();
        ASSERT_FALSE(path.empty()) << key;
        // Any status but 404 passes: the paths are requested just as the document gives them,
        // which shows that something answers there, not that the request was complete.
        EXPECT_NE(casino->get(QString::fromStdString(path)).status, 404) << key;
    }
    // The placeholders between # signs must reach the client unfilled, as part of the text. The
    // two addresses take their parameters in a different order.
    EXPECT_STREQ(root.child("roulette_history").text().get(),
                 "/cgibin/roulette/history.jsp?count=#COUNT#&table_id=#TABLE_ID#");
    EXPECT_STREQ(root.child("roulette_statistics").text().get(),
                 "/cgibin/roulette/statistics.jsp?table_id=#TABLE_ID#&count=#COUNT#");
}

TEST_F(StudioDocuments, SettingsCarryVideoTimingAndIdleLimit) {
    pugi::xml_document document;
    const auto root = fetch(document, QStringLiteral("/player/games/assets/settings.xml"));
    for (const char* key : {"buffer_max", "stream_waiting_time", "waiting_time", "videoservers"}) {
        EXPECT_STRNE(root.child(key).text().get(), "") << key;
    }
    // These two checks ask that the attributes exist; an empty value passes.
    EXPECT_TRUE(root.child("mainhub_videoservers").attribute("demo"));
    EXPECT_TRUE(root.child("mainhub_videoservers").attribute("demoip"));
    EXPECT_GT(root.child("idlelimit").attribute("roulette").as_int(), 0);
}

// The client refuses pictures far past the largest the settings announce: the studio's announce
// must admit its camera's high stream (640 x 480) and still hold the client below its ceiling.
TEST_F(StudioDocuments, SettingsAnnounceTheCamerasLargestPicture) {
    pugi::xml_document document;
    (void)fetch(document, QStringLiteral("/player/games/assets/settings.xml"));
    // Read through the client's own settings reader, so the test covers what the client makes of
    // the document. A picture of exactly 640 x 480, or 307200 pixels, must be admitted, while a
    // limit equal to the ceiling is already too large.
    const VideoSettings settings = VideoSettings::read(document);
    EXPECT_GE(settings.largestPicture, 640 * 480);
    EXPECT_LT(settings.largestPicture, kLargestPictureCeiling);
}

TEST_F(StudioDocuments, LanguageAndStyleAreTheRepositoryTables) {
    pugi::xml_document language;
    const auto texts = fetch(language, QStringLiteral("/player/games/languages/en.xml"));
    EXPECT_STREQ(texts.child("error").text().get(), "Error (#id#)");
    EXPECT_STREQ(texts.child("generic_placebets_error").attribute("id").value(), "7003");
    pugi::xml_document style;
    const auto colours = fetch(style, QStringLiteral("/player/games/styles/generic.xml"));
    EXPECT_TRUE(colours.first_child());
}

// Each language the studio serves is whole: every key of the English table, with its own words
// where it has them; a code it has no words for is not found.
TEST_F(StudioDocuments, ServesEveryLanguageWholeWithItsOwnWords) {
    pugi::xml_document english;
    const auto en = fetch(english, QStringLiteral("/player/games/languages/en.xml"));
    // Only elements count as keys; comments or stray text among the children would otherwise
    // distort the comparison with the other languages.
    std::size_t keys = 0;
    for (const pugi::xml_node entry : en.children()) {
        keys += entry.type() == pugi::node_element;
    }
    EXPECT_GT(keys, 300u);
    const struct {
        const char* code;
        const char* error;
        const char* ok;
    } languages[] = {{"en", "Error (#id#)", "OK"}, {"it", "Errore (#id#)", "OK"}, {"de", "Fehler (#id#)", "OK"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        pugi::xml_document document;
        const auto texts = fetch(document, QStringLiteral("/player/games/languages/%1.xml").arg(language.code));
        std::size_t entries = 0;
        for (const pugi::xml_node entry : texts.children()) {
            entries += entry.type() == pugi::node_element;
            // Works together with the count below: a key unknown to English fails here, and a
            // table that merely lacks one has `keys - 1` entries and fails there.
            EXPECT_TRUE(en.child(entry.name())) << entry.name();
        }
        EXPECT_EQ(entries, keys);
        EXPECT_STREQ(texts.child("error").text().get(), language.error);
        EXPECT_STREQ(texts.child("error_ok").text().get(), language.ok);
        // The id must be the same in every language; only the words are translated.
        EXPECT_STREQ(texts.child("game_cancelled").attribute("id").value(), "7005");
    }
    EXPECT_NE(std::string(english.document_element().child("game_cancelled").text().get()).find("returned"),
              std::string::npos);
    EXPECT_EQ(casino->get(QStringLiteral("/player/games/languages/fr.xml")).status, 404);
    // The path steps up out of the languages folder, and must be answered as not found like a
    // language that does not exist.
    EXPECT_EQ(casino->get(QStringLiteral("/player/games/languages/../language.xml")).status, 404);
}

// The help in each language served, on both variants' paths, with its payouts in that language.
TEST_F(StudioDocuments, HelpComesInEveryLanguageServed) {
    // Each phrase is particular to its language, so English help served under the Italian or
    // German path would fail.
    for (const auto& [code, straight] :
         {std::pair{"en", "35 to 1"}, std::pair{"it", "Pieno 35 a 1"}, std::pair{"de", "Plein 35 zu 1"}}) {
        for (const char* file : {"mobile", "mobile_android"}) {
            const auto reply = casino->get(QStringLiteral("/player/games/help/%1/roulette/%2.xml").arg(code, file));
            EXPECT_EQ(reply.status, 200) << code << " " << file;
            EXPECT_TRUE(QString::fromUtf8(reply.body).contains(QString::fromUtf8(straight))) << code << " " << file;
        }
    }
    // One request has an unknown language and the other an unknown file name, so each part of the
    // path is tried on its own.
    EXPECT_EQ(casino->get(QStringLiteral("/player/games/help/fr/roulette/mobile.xml")).status, 404);
    EXPECT_EQ(casino->get(QStringLiteral("/player/games/help/en/roulette/other.xml")).status, 404);
}

TEST_F(StudioDocuments, HelpMobileSettingsAndRecentResultsParse) {
    pugi::xml_document help;
    const auto text = fetch(help, QStringLiteral("/player/games/help/en/roulette/mobile.xml"));
    EXPECT_TRUE(text.first_child());
    pugi::xml_document android;
    EXPECT_TRUE(fetch(android, QStringLiteral("/player/games/help/en/roulette/mobile_android.xml")));
    pugi::xml_document mobile;
    const auto switches = fetch(mobile, QStringLiteral("/mobile/mobile_settings.xml"));
    EXPECT_STREQ(switches.child("opt1").text().get(), "true");
    pugi::xml_document results;
    // Asks for the list element alone, so a studio with no results yet passes too.
    const auto recent = fetch(results, QStringLiteral("/cgibin/roulette/history.jsp?count=15&table_id=") + tableId);
    EXPECT_TRUE(recent.child("recentresults"));
}

TEST_F(StudioDocuments, RemoteLogLinesAreKept) {
    const auto reply = casino->post(QStringLiteral("/player/logging.jsp"),
                                    {{QStringLiteral("action"), QStringLiteral("ROULETTE BETS ACCEPTED")},
                                     {QStringLiteral("id"), QStringLiteral("77")},
                                     {QStringLiteral("user_id"), QStringLiteral("u1")},
                                     {QStringLiteral("casino_id"), QStringLiteral("c")}});
    EXPECT_EQ(reply.status, 200);
    const QJsonArray lines = studio->controlGet(QStringLiteral("/remote-log")).array();
    ASSERT_FALSE(lines.isEmpty());
    // The studio is shared by the suite and may hold earlier lines, so the newest is taken, which
    // the log keeps at the end.
    const QJsonObject last = lines.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("action")).toString(), QStringLiteral("ROULETTE BETS ACCEPTED"));
    // `toString` gives an empty string for a JSON number, so the id must have been kept as text.
    EXPECT_EQ(last.value(QStringLiteral("id")).toString(), QStringLiteral("77"));
}

TEST_F(StudioDocuments, ControlApiRefusesRequestsWithoutItsToken) {
    // The refusal has to be 401 on both paths, which tells a missing token apart from an unknown
    // path.
    EXPECT_EQ(studio->controlStatusWithoutToken(QStringLiteral("/phase")), 401);
    EXPECT_EQ(studio->controlStatusWithoutToken(QStringLiteral("/ledger")), 401);
}

}  // namespace
}  // namespace roulette::test

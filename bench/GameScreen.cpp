/*
 * Builds the whole game screen over a fake casino and a fake game socket, then plays rounds on it
 * by advancing a virtual clock. Construction answers the shell's start-up requests from canned XML
 * and runs the scheduler until the screen has had time to lay out. A round then goes through
 * connectChannel, openGame, closeBetting and result in that order, sharing the game id and the
 * betting time that openGame stores. fillTable takes a shorter way and opens betting directly on
 * the main table, without a socket message.
 */
#include "GameScreen.h"

#include "app/RouletteMobile.h"
#include "display/StageView.h"
#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/GameState.h"
#include "login/MobileStartup.h"
#include "net/SocketManager.h"
#include "platform/testing/FakeXmlSocket.h"
#include "platform/testing/TestPlatform.h"
#include "tables/BetSpotCatalogue.h"
#include "tables/BetSpotData.h"
#include "tables/GameResult.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace roulette::bench {

// The shell with the parts the benchmarks drive in reach.
class ScreenShell : public RouletteMobile {
public:
    using RouletteMobile::betSpotsMC;
    using RouletteMobile::betSpotsZoomInMC;
    using RouletteMobile::gameResultMC;
    using RouletteMobile::RouletteMobile;
};

namespace {

const std::string kServer = "https://casino.test:8443";

// The raw format leaves out indentation and line breaks; pugixml still writes an XML declaration
// in front.
std::string documentText(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw);
    return out.str();
}

std::string gameData() {
    pugi::xml_document document;
    BetSpotData::standard().write(document);
    return documentText(document);
}

std::string tableConfig() {
    pugi::xml_document document;
    auto param = document.append_child("tableconfig").append_child("gameconfig-param");
    param.append_attribute("demo") = "false";
    param.append_attribute("low_mob") = "lo";
    param.append_attribute("med_mob") = "me";
    param.append_attribute("high_mob") = "hi";
    for (const char* type : {"straight", "split", "trio", "corner", "six_number", "dozen", "column", "odd", "even",
                             "black", "red", "low", "high"}) {
        // Gives names such as straight_bet_min; pugixml copies the name, so the temporary string
        // may die after the call.
        param.append_attribute((std::string(type) + "_bet_min").c_str()) = "1";
        param.append_attribute((std::string(type) + "_bet_max").c_str()) = "500";
    }
    return documentText(document);
}

const std::map<std::string, std::string>& casinoDocuments() {
    // Built on the first call and then shared by later screens in the process, so the two
    // generated documents are serialised once.
    static const std::map<std::string, std::string> documents = {
        {"/cgibin/mobile_launcher.jsp", "<launch><user_id>u77</user_id><table_id>t5</table_id></launch>"},
        {"/player/games/assets/globalurls.xml", "<globalurls/>"},
        {"/player/games/assets/settings.xml", "<settings><idlelimit roulette=\"3\"/></settings>"},
        {"/player/games/languages/en.xml",
         "<language><error>Error (#id#)</error><error_ok>OK</error_ok>"
         "<generic_communication_error>No connection</generic_communication_error></language>"},
        {"/player/games/styles/generic.xml", "<style/>"},
        {"/cgibin/roulette/state.jsp",
         "<state><table>One</table><chip_amounts>1,5,25,100,500</chip_amounts><table_bet_min_limit>1"
         "</table_bet_min_limit><table_bet_max_limit>5000</table_bet_max_limit></state>"},
        {"/cgibin/roulette/gamedata.jsp", gameData()},
        {"/cgibin/tableconfig.jsp", tableConfig()},
        {"/cgibin/balance_free.jsp", "<balance><balance>100000</balance></balance>"},
        {"/cgibin/roulette/history.jsp", "<history/>"},
        {"/player/logging.jsp", "<ok/>"},
        {"/cgibin/roulette/placebets.jsp", "<placebets><balance>99000</balance></placebets>"},
    };
    return documents;
}

// Looks a request up by path alone: the server prefix goes first, then the query, so kServer +
// "/cgibin/roulette/history.jsp?tid=t5" finds "/cgibin/roulette/history.jsp". Without a '?' the
// whole path is kept. A URL on another host keeps its prefix, matches no key and gets a 404.
std::optional<HttpResult> answer(const HttpRequest& request) {
    std::string path = request.url;
    if (path.rfind(kServer, 0) == 0) {
        path = path.substr(kServer.size());
    }
    path = path.substr(0, path.find('?'));
    const auto& documents = casinoDocuments();
    const auto found = documents.find(path);
    return found == documents.end() ? FakeHttpTransport::status(404) : FakeHttpTransport::ok(found->second);
}

}  // namespace

GameScreen::GameScreen() : test(std::make_unique<TestPlatform>()) {
    Debug::setStandardErrorEnabled(false);
    // This is kServer without its scheme; the two must change together, or answer no longer strips
    // the prefix.
    GlobalConfig::FREE_PLAY_HOST = "casino.test:8443";
    GlobalConfig::SITE_URL = "https://site.test";
    GlobalConfig::AFFILIATE_ID = "aff1";
    // Must be in place before free play is chosen below, as that starts the requests it answers.
    test->http.setHandler(answer);
    stageView = std::make_unique<StageView>(test->frames);
    services = std::make_unique<Platform>(test->platform());
    shell = std::make_unique<ScreenShell>(*services, *stageView);
    shell->startScreen().chooseFreePlay();
    test->scheduler.runPending();
    test->scheduler.advance(1000);
}

// Users go before what they were built on: the shell holds references to the services and the
// view, and the view was given the test platform's frames. The fresh member is destroyed after
// this body.
GameScreen::~GameScreen() {
    shell.reset();
    stageView.reset();
    services.reset();
    test.reset();
}

bool GameScreen::laidOut() const {
    return shell->laidOut();
}

// Dereferences without a check, so callers test laidOut() first.
BetSpots& GameScreen::table() const {
    return *shell->betSpotsMC;
}

int GameScreen::fillTable() {
    GameState::state(GameState::BETS_OPEN);
    BetSpots& spots = table();
    // Clearing first lets a repeated call start from empty spots and count the same way.
    spots.clearTable();
    spots.balance(100000);
    spots.enableBetting();
    int taken = 0;
    for (int index : BetSpotCatalogue::spotIndices()) {
        BetSpot* spot = spots.spot(index);
        if (spot != nullptr && spot->placeBetOnTable(1)) {
            ++taken;
        }
    }
    test->scheduler.advance(1000);
    return taken;
}

// Indices without a spot are skipped, so positions here need not line up with the catalogue's.
std::vector<QPointF> GameScreen::spotCentres() const {
    std::vector<QPointF> centres;
    for (int index : BetSpotCatalogue::spotIndices()) {
        if (const BetSpot* spot = table().spot(index)) {
            centres.push_back(spot->sceneBoundingRect().center());
        }
    }
    return centres;
}

BetSpots& GameScreen::zoomedTable() const {
    return *shell->betSpotsZoomInMC;
}

Clip* GameScreen::resultWheel() const {
    return shell->gameResultMC != nullptr ? shell->gameResultMC->wheel() : nullptr;
}

void GameScreen::connectChannel() {
    if (FakeXmlSocket* socket = test->lastSocket()) {
        socket->acceptConnect();
    }
    test->scheduler.runPending();
}

void GameScreen::receive(const std::string& message) {
    if (FakeXmlSocket* socket = test->lastSocket()) {
        socket->receive(message);
    }
    // Three steps: deliver the arrival, let the socket manager's processing delay pass, then run
    // what the processing queued. With no socket the message is dropped but the clock still moves.
    test->scheduler.runPending();
    test->scheduler.advance(SocketManager::kProcessingDelay);
    test->scheduler.runPending();
}

// Both messages carry the same id, "g1" for game 1, which result() reuses later.
void GameScreen::openGame(int number, int seconds) {
    gameId = std::string("g").append(std::to_string(number));
    secondsOfBetting = seconds;
    receive("<game id=\"" + gameId + "\">" + std::to_string(number) + "</game>");
    receive("<timer id=\"" + gameId + "\">" + std::to_string(seconds) + "</timer>");
    test->scheduler.advance(300);
}

// For 10 seconds of betting the clock moves 7000 - 300 + 50 = 6750 ms: the 300 already passed in
// openGame, and the 50 steps just beyond the end. The game needs more than 3 seconds of betting,
// or the step turns negative.
void GameScreen::closeBetting() {
    // The countdown runs 3 s short of the server's timer, then the bets go out and are answered.
    test->scheduler.advance((secondsOfBetting - 3) * 1000 - 300 + 50);
    test->scheduler.runPending();
    test->scheduler.advance(100);
}

// Names the game last opened, so openGame must come first.
void GameScreen::result(int number) {
    receive("<gameresult id=\"" + gameId + "\">" + std::to_string(number) + "</gameresult>");
}

}  // namespace roulette::bench

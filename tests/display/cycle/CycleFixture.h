#pragma once

#include "display/shell/ShellFixture.h"

#include "games/BetSpot.h"
#include "games/BetSpots.h"
#include "games/ChipGraphic.h"
#include "games/MobileChips.h"
#include "net/SocketManager.h"
#include "platform/testing/FakeXmlSocket.h"
#include "tables/BetSpotData.h"
#include "ui/PopupWindow.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace roulette::test {

// Spot indices of the catalogue used by the cycle tests.
inline constexpr int kStraight17 = 20;
inline constexpr int kStraight5 = 8;
inline constexpr int kRed = 48;
inline constexpr const char* kPlaceBets = "/cgibin/roulette/placebets.jsp";
inline constexpr const char* kFreeBalance = "/cgibin/balance_free.jsp";

// A laid-out shell with a connected game channel, a table whose straight bets take 1 to 100
// and red 5 to 200, payouts for straight 17, straight 5 and red, and the texts of every
// popup of the cycle. The test plays the game server through the fake socket and the casino
// through the document table (the place-bets answer sits under kPlaceBets).
class CycleFixture : public ShellFixture {
protected:
    void SetUp() override {
        documents["/player/games/languages/en.xml"] =
            "<language><error>Error (#id#)</error><information>Info (#id#)</information>"
            "<error_1004>Table closed</error_1004><error_2400>Bets refused</error_2400>"
            "<generic_communication_error>No connection</generic_communication_error>"
            "<generic_placebets_error>Bets failed</generic_placebets_error>"
            "<sessionexpired>Session expired</sessionexpired><game_cancelled>Game cancelled</game_cancelled>"
            "<lowbalance>Low balance</lowbalance><lowsessionbalance>Low session balance</lowsessionbalance>"
            "<idlemessage>Still there?</idlemessage></language>";
        documents["/cgibin/tableconfig.jsp"] =
            "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\" "
            "straight_bet_min=\"1\" straight_bet_max=\"100\" red_bet_min=\"5\" red_bet_max=\"200\"/></tableconfig>";
        documents["/cgibin/roulette/gamedata.jsp"] =
            "<gamedata><session>online</session><sitting>true</sitting><betcode id=\"20\" payout=\"36\" "
            "name=\"Straight 17\" winners=\"17\"/>"
            "<betcode id=\"8\" payout=\"36\" name=\"Straight 5\" winners=\"5\"/>"
            "<betcode id=\"48\" payout=\"2\" name=\"Red\" "
            "winners=\"1,3,5,7,9,12,14,16,18,19,21,23,25,27,30,32,34,36\"/></gamedata>";
        documents[kPlaceBets] = "<placebets><balance>90</balance></placebets>";
        beforeLayout();
        ASSERT_TRUE(layOut().laidOut());
        ASSERT_NE(test.lastSocket(), nullptr);
        test.lastSocket()->acceptConnect();
        settle();
    }
    // Changes of the documents before the screen is laid out.
    virtual void beforeLayout() {}
    // Every spot of the catalogue has its data, and splits take 1 to 100 as straights do.
    void dataForEverySpot() {
        pugi::xml_document data;
        BetSpotData::standard().write(data);
        std::ostringstream text;
        data.save(text);
        documents["/cgibin/roulette/gamedata.jsp"] = text.str();
        documents["/cgibin/tableconfig.jsp"] =
            "<tableconfig><gameconfig-param demo=\"false\" low_mob=\"lo\" med_mob=\"me\" high_mob=\"hi\" "
            "straight_bet_min=\"1\" straight_bet_max=\"100\" split_bet_min=\"1\" split_bet_max=\"100\"/>"
            "</tableconfig>";
    }
    // Makes the shell and plays free until the screen is laid out: the tablet shell in reach
    // of the tests (`shell`), unless a test lays out another.
    virtual RouletteMobile& layOut() {
        makeShell();
        playFree();
        return *shell;
    }

    // The message arrives, and what it set off at once (a zero delay included) has run.
    void receive(const std::string& message) {
        test.lastSocket()->receive(message);
        test.scheduler.runPending();
        test.scheduler.advance(SocketManager::kProcessingDelay);
        test.scheduler.runPending();
    }
    // The server opens game `number` with `seconds` of betting (the countdown runs 3 s less),
    // and the zoomed panel has slid in.
    void openGame(int number, int seconds = 11) {
        gameId = "g" + std::to_string(number);
        receive("<game id=\"" + gameId + "\">" + std::to_string(number) + "</game>");
        receive("<timer id=\"" + gameId + "\">" + std::to_string(seconds) + "</timer>");
        test.scheduler.advance(300);
    }
    // Picks the chip worth `value` as a tap on it does.
    static void pick(MobileChips& chips, double value) {
        for (std::size_t i = 0; i < chips.chipsArray().size(); ++i) {
            if (chips.getChipValue(static_cast<int>(i)) == value) {
                ChipGraphic* chip = chips.chip(static_cast<int>(i) + 1);
                chip->onTap(*chip);
            }
        }
        ASSERT_DOUBLE_EQ(chips.selectedChip(), value);
    }
    // Picks the chip worth `value` and taps the spot of the zoomed table, as a finger would.
    void bet(int index, double value) {
        ASSERT_NO_FATAL_FAILURE(pick(*shell->chipsMC, value));
        BetSpot* spot = shell->betSpotsZoomInMC->spot(index);
        ASSERT_NE(spot, nullptr);
        spot->placeChip();
    }
    // The countdown of a game opened with `seconds` runs out; answers that are due arrive.
    void endCountdown(int seconds = 11) {
        test.scheduler.advance((seconds - 3) * 1000 - 300 + 50);
        test.scheduler.runPending();
    }
    // A result and a cancellation keyed as a casino may key them: in a space of their own, not
    // by the game's id.
    void result(const std::string& text) {
        receive("<gameresult id=\"" + resultKey() + "\">" + text + "</gameresult>");
    }
    void cancel() { receive("<canceled id=\"" + resultKey() + "\"/>"); }
    [[nodiscard]] std::string resultKey() const { return "res-" + gameId; }

    [[nodiscard]] std::size_t placeBetsRequests() const { return requestsTo(kPlaceBets); }
    [[nodiscard]] std::string lastPlaceBetsUrl() const {
        for (auto sent = test.http.requests().rbegin(); sent != test.http.requests().rend(); ++sent) {
            if (sent->request.url.find(kPlaceBets) != std::string::npos) {
                return sent->request.url;
            }
        }
        return {};
    }
    // Remote log lines that end with `line`.
    [[nodiscard]] std::size_t logged(const std::string& line) const {
        const auto actions = remoteLogActions();
        return static_cast<std::size_t>(std::count_if(actions.begin(), actions.end(), [&line](const std::string& a) {
            return a.size() >= line.size() && a.compare(a.size() - line.size(), line.size(), line) == 0;
        }));
    }
    // Trace lines that hold `text`.
    [[nodiscard]] std::size_t traced(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(
            trace.begin(), trace.end(), [&text](const std::string& t) { return t.find(text) != std::string::npos; }));
    }
    [[nodiscard]] std::vector<std::string> observedOf(const std::string& event) const {
        std::vector<std::string> lines;
        for (const auto& line : observed) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    [[nodiscard]] std::string popupTitle() const { return shell->popupMC->title().toStdString(); }
    [[nodiscard]] std::string popupMessage() const { return shell->popupMC->messageText().toStdString(); }

    std::string gameId;
};

}  // namespace roulette::test

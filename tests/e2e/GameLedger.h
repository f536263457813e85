#pragma once

#include "e2e/ObservationFile.h"
#include "integration/studio/StudioProcess.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace roulette::test {

// The client counts the betting time less 3 s in real seconds, so a protocol second may not
// be much shorter than a real one: 11 protocol seconds of betting (8.8 s) cover the client's
// 8 s countdown. The pause (3.2 s) lets the winnings show (2.5 s after the result) first.
inline const QStringList kBotGameTimings = {"--second-ms",    "800", "--betting-seconds", "11",
                                            "--spin-seconds", "1",   "--pause-seconds",   "4"};

// What the client showed of each game it saw open, read from its observation lines.
struct ObservedGame {
    std::string id;
    std::string number;   // the game number of its start
    std::string endedAs;  // the game number its end named
    std::string how;
    double betSent = 0;  // the bet readout when the bets went out
    bool sent = false;
    double winnings = 0;
    double balanceAfter = -1;  // the balance readout when the next game opened (or at the end)
    std::vector<std::string> states;
    std::vector<std::string> statuses;
    // The balance readouts shown in the game before its winnings were (all of them when it won
    // nothing): none may hold the winnings yet.
    std::vector<double> balancesBeforeWinnings;
};

// A readout's amount ("1,234.50").
inline double number(const QString& text) {
    QString plain = text;
    plain.remove(',');
    return plain.toDouble();
}

// The games in the order they opened.
inline std::vector<ObservedGame> gamesOf(const std::vector<QJsonObject>& lines) {
    std::vector<ObservedGame> games;
    QString lastBet = QStringLiteral("0");
    QString lastBalance;
    for (const QJsonObject& line : lines) {
        const QString event = line.value("event").toString();
        if (event == "readouts") {
            lastBet = line.value("bet").toString();
            lastBalance = line.value("balance").toString();
            if (!games.empty() && games.back().winnings == 0) {
                games.back().balancesBeforeWinnings.push_back(number(lastBalance));
            }
        }
        if (event == "game_start") {
            if (!games.empty()) {
                games.back().balanceAfter = number(lastBalance);
            }
            games.push_back({});
            games.back().id = line.value("id").toString().toStdString();
            games.back().number = line.value("game").toString().toStdString();
            continue;
        }
        if (games.empty()) {
            continue;
        }
        ObservedGame& game = games.back();
        if (event == "state") {
            const std::string name = line.value("name").toString().toStdString();
            game.states.push_back(name);
            if (name == "SENDING_BETS") {
                game.sent = true;
                game.betSent = number(lastBet);
            }
        } else if (event == "status") {
            game.statuses.push_back(line.value("text").toString().toStdString());
        } else if (event == "winnings") {
            game.winnings = number(line.value("amount").toString());
        } else if (event == "game_end") {
            game.how = line.value("how").toString().toStdString();
            game.endedAs = line.value("game").toString().toStdString();
        }
    }
    if (!games.empty()) {
        games.back().balanceAfter = number(lastBalance);
    }
    return games;
}

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The studio's ledger of the one player, by game id.
struct Ledger {
    std::map<std::string, double> betTotal;
    std::map<std::string, double> winTotal;
    std::map<std::string, double> balanceAfter;
    std::map<std::string, int> debits;  // bet rows
    double granted = 0;                 // the balance after the grant

    [[nodiscard]] static double of(const std::map<std::string, double>& totals, const std::string& game) {
        return totals.count(game) != 0 ? totals.at(game) : 0;
    }
};

inline Ledger ledgerOf(StudioProcess& studio) {
    Ledger ledger;
    const QJsonArray rows = studio.controlGet("/ledger?limit=1000").array();
    for (auto entry = rows.end(); entry != rows.begin();) {  // oldest first
        --entry;
        const QJsonObject row = entry->toObject();
        const std::string game = row.value("game_id").toString().toStdString();
        const QString kind = row.value("kind").toString();
        const double amount = number(row.value("amount").toString());
        const double balance = number(row.value("balance").toString());
        if (kind == "grant") {
            ledger.granted = balance;
            continue;
        }
        if (kind == "bet") {
            ledger.betTotal[game] -= amount;
            ++ledger.debits[game];
        } else if (kind == "win") {
            ledger.winTotal[game] += amount;
        }
        ledger.balanceAfter[game] = balance;
    }
    return ledger;
}

// Whether the readout showed the balance credited with a game's winnings before the winnings
// themselves (and so before the number): the ledger's balance after a game that won.
inline bool creditedBeforeWinnings(const ObservedGame& game, const Ledger& ledger) {
    if (Ledger::of(ledger.winTotal, game.id) <= 0 || ledger.balanceAfter.count(game.id) == 0) {
        return false;
    }
    const double credited = ledger.balanceAfter.at(game.id);
    return std::find(game.balancesBeforeWinnings.begin(), game.balancesBeforeWinnings.end(), credited) !=
           game.balancesBeforeWinnings.end();
}

}  // namespace roulette::test

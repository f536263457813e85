// load_generator: a table full of players against a running roulette-studio on loopback.
//
// It makes the players as the client does (free-play launches over HTTPS, each player from one
// of many loopback source addresses, so the studio's per-address launch budget sees many
// addresses as it would see many players), puts every player on the game channel (over TLS,
// or plain with --game-channel plain against a studio serving the plain socket), and then,
// for each of a number of games:
//   - stamps every table message at every player, for the spread of each broadcast;
//   - has the bettors send their place-bets requests all at the same moment, when the client
//     sends them (betting time less 3 s), alternating between new TLS connections and the
//     connections kept from the balance request at the game's start;
//   - after the result, reads the studio's ledger through the control API and checks that
//     every accepted batch was debited exactly once and no refused one at all.
// It writes one JSON document of the figures (--out) and a summary on standard output. The
// control token is read from the data folder and never printed.
#include "games/BetBatch.h"
#include "load/GameListeners.h"
#include "load/HttpsClient.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <openssl/ssl.h>

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace roulette::bench;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int httpsPort = 0;
    int socketPort = 0;
    int controlPort = 0;
    std::string data;
    int players = 2000;
    int bettors = 1000;
    int games = 6;
    int addresses = 64;
    int secondMs = 1000;
    int listenerThreads = 4;
    bool plainGameChannel = false;  // the studio serves the plain socket
    std::string out;
};

struct Player {
    std::string address;
    std::string userId;   // the public id
    std::string cookie;   // the session token; never printed
    std::string session;  // the same token, as the launch document names it for the game channel
};

// Either answered is true and errorId tells the outcome, or answered is false and failure tells
// why.
struct BetAnswer {
    bool answered = false;
    std::string errorId;  // empty: accepted
    std::string failure;  // transport failure
    double ms = 0;        // from the common send moment to the whole answer
};

// Exits without waiting for other threads, so workers hand their failures back and only the main
// thread calls this. Being noreturn, it may also end a function that has to return a value.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "load_generator: %s\n", message.c_str());
    std::exit(1);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--host")
            options.host = value;
        else if (name == "--https-port")
            options.httpsPort = std::atoi(value.c_str());
        else if (name == "--socket-port")
            options.socketPort = std::atoi(value.c_str());
        else if (name == "--control-port")
            options.controlPort = std::atoi(value.c_str());
        else if (name == "--data")
            options.data = value;
        else if (name == "--players")
            options.players = std::atoi(value.c_str());
        else if (name == "--bettors")
            options.bettors = std::atoi(value.c_str());
        else if (name == "--games")
            options.games = std::atoi(value.c_str());
        else if (name == "--addresses")
            options.addresses = std::clamp(std::atoi(value.c_str()), 1, 200);
        else if (name == "--second-ms")
            options.secondMs = std::atoi(value.c_str());
        else if (name == "--listener-threads")
            options.listenerThreads = std::max(1, std::atoi(value.c_str()));
        else if (name == "--out")
            options.out = value;
        else if (name == "--game-channel" && (value == "tls" || value == "plain"))
            options.plainGameChannel = value == "plain";
        else
            fail("unknown option " + name);
    }
    if (options.httpsPort <= 0 || options.socketPort <= 0 || options.controlPort <= 0 || options.data.empty())
        fail("--https-port, --socket-port, --control-port and --data are needed");
    options.bettors = std::min(options.bettors, options.players);
    return options;
}

std::string controlToken(const std::string& data) {
    std::ifstream file(data + "/operator.ini");
    std::string line;
    while (std::getline(file, line)) {
        // The prefix is 14 characters long; the rest of the line is the token.
        if (line.rfind("CONTROL_TOKEN=", 0) == 0)
            return line.substr(14);
    }
    fail("no control token in the data folder");
}

// The address count is held to 1 to 200, so the last part runs from 10 to at most 209 and stays a
// valid loopback address.
std::string sourceAddress(int index) {
    return "127.0.0." + std::to_string(10 + index);
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Takes a copy, since sorting must not reorder the caller's values. For 10, 20, 30 and 40 the
// middle index is 2 and the result (20 + 30) / 2 = 25.
double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 50 values and a share of 0.95, 47.5 is cut to index 47, the 48th smallest. The min
    // keeps a share of 1 on the last value.
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// The value of `name="` in a message, as the studio writes its attributes.
std::string attribute(const std::string& message, const std::string& name) {
    // The quote is part of the key, so the value starts right after it: in <game id="77"> the key
    // is at 6 and 4 long, the closing quote is at 12, and 12 - 6 - 4 = 2 characters are taken.
    const std::string key = name + "=\"";
    const auto at = message.find(key);
    if (at == std::string::npos)
        return {};
    const auto end = message.find('"', at + key.size());
    return message.substr(at + key.size(), end - at - key.size());
}

// The message must begin with its opening bracket, as the name is taken from index 1: <timer
// id="7">15</timer> gives "timer".
std::string elementName(const std::string& message) {
    const auto end = message.find_first_of(" />", 1);
    return message.substr(1, end - 1);
}

// The text between the first closing bracket and the next opening one, "15" in <timer
// id="7">15</timer>. An element closed in itself, with nothing after it, gives an empty string.
std::string elementText(const std::string& message) {
    const auto start = message.find('>');
    const auto end = message.find('<', start);
    return start == std::string::npos || end == std::string::npos ? std::string()
                                                                  : message.substr(start + 1, end - start - 1);
}

std::vector<Player> launchPlayers(const Options& options, SSL_CTX* tls) {
    std::vector<Player> players(static_cast<std::size_t>(options.players));
    std::vector<std::string> failures;
    std::mutex failuresMutex;
    std::vector<std::thread> threads;
    const int threadCount = std::min(options.addresses, 16);
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int address = t; address < options.addresses; address += threadCount) {
                HttpsClient client(tls, sourceAddress(address), options.host,
                                   static_cast<std::uint16_t>(options.httpsPort));
                for (int i = address; i < options.players; i += options.addresses) {
                    std::string error;
                    const auto answer =
                        client.get("/cgibin/mobile_launcher.jsp?client=generic&version=social&aid=load", "", &error);
                    pugi::xml_document document;
                    if (!answer || answer->status != 200 || !document.load_string(answer->body.c_str())) {
                        const std::lock_guard lock(failuresMutex);
                        failures.push_back(answer ? "launch answered " + std::to_string(answer->status) : error);
                        return;
                    }
                    Player& player = players[static_cast<std::size_t>(i)];
                    player.address = sourceAddress(address);
                    player.userId = document.child("launch").child("user_id").text().get();
                    player.session = document.child("launch").child("session").text().get();
                    player.cookie = answer->headers.count("cookie") ? answer->headers.at("cookie") : "";
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    if (!failures.empty())
        fail("player launch failed: " + failures.front());
    return players;
}

// One bettor's game: in kept mode a balance request at the game's start (as the client loads
// it) whose connection then carries the bets; in new mode a new connection at the moment of
// sending.
BetAnswer placeBets(const Options& options, SSL_CTX* tls, const Player& player, const std::string& gameId, int index,
                    bool kept, Clock::time_point sendAt) {
    BetAnswer result;
    HttpsClient client(tls, player.address, options.host, static_cast<std::uint16_t>(options.httpsPort));
    const std::string cookie = "Cookie: JSESSIONID=" + player.cookie + "\r\n";
    std::string error;
    // This request opens the connection, so in kept mode the handshake is over before the bets are
    // timed. In new mode the second get() opens it, and the handshake is part of the measured
    // time.
    if (kept && !client.get("/cgibin/balance_free.jsp?user_id=" + player.userId, cookie, &error)) {
        result.failure = "balance: " + error;
        return result;
    }
    // One chip of 5 on red or black, as the client's batch text has it.
    const auto batch = roulette::BetBatch::build({{index % 2 ? 48 : 49, 5.0, 1.0}});
    const std::string target = "/cgibin/roulette/placebets.jsp?table_id=1&game_id=" + gameId +
                               "&user_id=" + player.userId + "&vt_id=" + batch.text;
    // The batch and the address are built before the wait, so only the request itself follows it.
    // When the moment has already passed, the call returns at once and the delay counts in the
    // time below.
    std::this_thread::sleep_until(sendAt);
    const auto answer = client.get(target, cookie, &error);
    result.ms = msBetween(sendAt, Clock::now());
    if (!answer) {
        result.failure = error;
        return result;
    }
    result.answered = true;
    pugi::xml_document document;
    // Another status or a body that is not XML tells nothing about the bet, so it is counted with
    // the transport failures, not with the refusals.
    if (answer->status != 200 || !document.load_string(answer->body.c_str())) {
        result.failure = "answered " + std::to_string(answer->status);
        result.answered = false;
        return result;
    }
    // A refusal is an error element inside placebets; without one the batch counts as accepted.
    const pugi::xml_node problem = document.child("placebets").child("error");
    result.errorId = problem ? problem.attribute("id").value() : "";
    return result;
}

// Bet debits of `gameId` in the ledger, per wallet id.
std::map<std::string, int> debitsOf(const Options& options, const std::string& token, const std::string& gameId) {
    // A null context makes the client speak plain HTTP, which is how the control API is reached
    // here.
    HttpsClient control(nullptr, "127.0.0.1", "127.0.0.1", static_cast<std::uint16_t>(options.controlPort));
    std::string error;
    const auto answer = control.get("/ledger?limit=10000", "Authorization: Bearer " + token + "\r\n", &error);
    if (!answer || answer->status != 200)
        fail("the control API's ledger could not be read");
    std::map<std::string, int> debits;
    // A body that is not a JSON array becomes an empty one, so each accepted batch would then show
    // up as a missing debit.
    const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).array();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        // Entries of other kinds for the same game are left out, as only debits are matched
        // against the answers.
        if (entry.value("game_id").toString().toStdString() == gameId && entry.value("kind").toString() == "bet")
            ++debits[entry.value("user_id").toString().toStdString()];
    }
    return debits;
}

// The ledger is matched by the part before the first dot: "u7.abc" gives "u7", and an id without a
// dot is kept whole.
std::string walletIdOf(const std::string& publicId) {
    return publicId.substr(0, publicId.find('.'));
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // A connection the studio closes ends that request, not the run.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string token = controlToken(options.data);
    SSL_CTX* tls = HttpsClient::newContext(options.data + "/ca.pem");
    if (tls == nullptr)
        fail("the studio's CA could not be read");

    const auto launchStart = Clock::now();
    const std::vector<Player> players = launchPlayers(options, tls);
    const double launchSeconds = msBetween(launchStart, Clock::now()) / 1000;

    const auto subscribeStart = Clock::now();
    GameListeners listeners(options.host, static_cast<std::uint16_t>(options.socketPort), options.listenerThreads,
                            options.plainGameChannel ? nullptr : tls);
    for (const Player& player : players) {
        std::string error;
        if (!listeners.add(player.address, player.userId, player.session, &error))
            fail(error);
    }
    if (!listeners.waitSubscribed(Clock::now() + std::chrono::seconds(60)))
        fail("not every player's table subscribe was confirmed within 60 s");
    const auto onTable = Clock::now();
    const double subscribeSeconds = msBetween(subscribeStart, onTable) / 1000;
    std::printf("%d players launched in %.1f s, on the table in %.1f s\n", options.players, launchSeconds,
                subscribeSeconds);

    const std::chrono::milliseconds second(options.secondMs);
    QJsonArray rounds;
    std::vector<std::string> games;
    // The measured games by the key their result or cancellation came with.
    std::map<std::string, std::string> gameOfResult;
    while (static_cast<int>(games.size()) < options.games) {
        // A whole game from its first message on.
        std::string gameId;
        int bettingSeconds = 0;
        Clock::time_point timerAt;
        const auto startDeadline = Clock::now() + 120 * second;
        while (bettingSeconds == 0) {
            const auto next = listeners.nextOfFirst(startDeadline);
            if (!next)
                fail("no game started within 120 protocol seconds");
            const std::string name = elementName(next->message);
            // Only games that every player saw from their start are measured.
            if (name == "game" && next->ns >= std::chrono::nanoseconds(onTable.time_since_epoch()).count())
                gameId = attribute(next->message, "id");
            else if (name == "timer" && !gameId.empty() && attribute(next->message, "id") == gameId) {
                bettingSeconds = std::atoi(elementText(next->message).c_str());
                timerAt = Clock::time_point(std::chrono::nanoseconds(next->ns));
            }
        }
        const bool kept = games.size() % 2 == 1;
        games.push_back(gameId);
        const auto sendAt = timerAt + (bettingSeconds - 3) * second;
        std::vector<BetAnswer> answers(static_cast<std::size_t>(options.bettors));
        std::vector<std::thread> bettors;
        for (int i = 0; i < options.bettors; ++i) {
            bettors.emplace_back([&, i] {
                answers[static_cast<std::size_t>(i)] =
                    placeBets(options, tls, players[static_cast<std::size_t>(i)], gameId, i, kept, sendAt);
            });
        }
        for (std::thread& bettor : bettors)
            bettor.join();

        // The ledger once the game is settled. The game's end is the first result or
        // cancellation after its start; it carries the result's key, not the game id.
        const auto endDeadline = Clock::now() + 120 * second;
        for (;;) {
            const auto next = listeners.nextOfFirst(endDeadline);
            if (!next)
                fail("game " + gameId + " ended neither with a result nor cancelled");
            const std::string name = elementName(next->message);
            if (name == "gameresult" || name == "canceled") {
                gameOfResult[attribute(next->message, "id")] = gameId;
                break;
            }
        }
        const std::map<std::string, int> debits = debitsOf(options, token, gameId);

        std::vector<double> times;
        int accepted = 0, failed = 0, missing = 0, doubled = 0, unexpected = 0;
        std::map<std::string, int> refused;
        std::string firstFailure;
        for (int i = 0; i < options.bettors; ++i) {
            const BetAnswer& answer = answers[static_cast<std::size_t>(i)];
            const auto found = debits.find(walletIdOf(players[static_cast<std::size_t>(i)].userId));
            const int count = found == debits.end() ? 0 : found->second;
            if (!answer.answered) {
                ++failed;
                if (firstFailure.empty())
                    firstFailure = answer.failure;
                continue;
            }
            times.push_back(answer.ms);
            if (answer.errorId.empty()) {
                ++accepted;
                missing += count == 0 ? 1 : 0;
                doubled += count > 1 ? 1 : 0;
            } else {
                ++refused[answer.errorId];
                unexpected += count;
            }
        }
        int debitCount = 0;
        for (const auto& [id, count] : debits)
            debitCount += count;
        QJsonObject refusals;
        for (const auto& [id, count] : refused)
            refusals.insert(QString::fromStdString(id), count);
        const double maxMs = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
        rounds.append(QJsonObject{{"game", QString::fromStdString(gameId)},
                                  {"connections", kept ? "kept" : "new"},
                                  {"sent", options.bettors},
                                  {"answered", static_cast<int>(times.size())},
                                  {"accepted", accepted},
                                  {"refused", refusals},
                                  {"failed", failed},
                                  {"first_failure", QString::fromStdString(firstFailure)},
                                  {"median_ms", median(times)},
                                  {"p95_ms", percentile(times, 0.95)},
                                  {"max_ms", maxMs},
                                  {"debits", debitCount},
                                  {"missing_debits", missing},
                                  {"doubled_debits", doubled},
                                  {"debits_of_refused", unexpected}});
        std::printf(
            "game %s (%s connections): %d sent, %d accepted, %zu refused kinds, %d failed; answers median "
            "%.0f ms, max %.0f ms; debits %d (missing %d, doubled %d, of refused %d)%s%s\n",
            gameId.c_str(), kept ? "kept" : "new", options.bettors, accepted, refused.size(), failed, median(times),
            maxMs, debitCount, missing, doubled, unexpected,
            firstFailure.empty() ? "" : "; first failure: ", firstFailure.c_str());
        std::fflush(stdout);
    }
    listeners.stop();

    // The spread of each message of the measured games over the players.
    QJsonArray messages;
    std::map<std::string, std::vector<std::int64_t>> times;
    for (const std::vector<Arrival>* received : listeners.arrivals()) {
        for (const Arrival& arrival : *received) {
            const std::string id = attribute(arrival.message, "id");
            if (std::find(games.begin(), games.end(), id) != games.end() || gameOfResult.count(id) != 0)
                times[arrival.message].push_back(arrival.ns);
        }
    }
    for (const auto& [message, stamps] : times) {
        const auto [first, last] = std::minmax_element(stamps.begin(), stamps.end());
        const std::string name = elementName(message);
        const std::string id = attribute(message, "id");
        const auto ofResult = gameOfResult.find(id);
        messages.append(QJsonObject{
            {"game", QString::fromStdString(ofResult == gameOfResult.end() ? id : ofResult->second)},
            {"message", QString::fromStdString(name == "gamestate" ? name + ":" + elementText(message) : name)},
            {"receivers", static_cast<int>(stamps.size())},
            {"spread_ms", static_cast<double>(*last - *first) / 1e6}});
        std::printf("%-40s %5zu receivers, spread %.1f ms\n",
                    (name == "gamestate" ? name + ":" + elementText(message) : name).c_str(), stamps.size(),
                    static_cast<double>(*last - *first) / 1e6);
    }
    const QJsonObject report{{"players", options.players},
                             {"bettors", options.bettors},
                             {"addresses", options.addresses},
                             {"launch_s", launchSeconds},
                             {"subscribe_s", subscribeSeconds},
                             {"closed_listeners", listeners.closedCount()},
                             {"messages", messages},
                             {"games", rounds}};
    if (!options.out.empty()) {
        QFile file(QString::fromStdString(options.out));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(report).toJson()) < 0)
            fail("cannot write " + options.out);
    }
    SSL_CTX_free(tls);
    return 0;
}

#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace roulette::studio {

// A message a client sent on the game channel, as far as the game server reads it.
struct ClientMessage {
    enum class Kind {
        Unreadable,        // not one well-formed XML element
        Ignored,           // well-formed, but nothing the server answers
        SessionSubscribe,  // <subscribe channel="session-USER" session="S"><gameType>roulette</gameType></subscribe>
        TableSubscribe,    // <subscribe channel="table-TABLE"><player id="USER" vtid=""/></subscribe>
        OtherSubscribe,    // a subscribe to any other channel
        Winnings,          // <command channel="table-TABLE"><broadcastBet .../></command>
    };
    Kind kind = Kind::Unreadable;
    QString channel;
    QString userId;    // the session's user, the table subscribe's player, the winner
    QString gameType;  // session subscribe
    QString session;   // session subscribe: the player's casino session
    // Winnings broadcast.
    QString win;
    QString userName;
    QString gameId;
    QString tableId;
    QString vtid;
    QString casinoId;
};

// Reading and writing the game channel's messages: one XML element each, without the zero
// byte that ends it on the wire. Every value is XML-escaped; documents never expand
// entities beyond the five predefined ones.
class GameMessages {
public:
    [[nodiscard]] static ClientMessage read(std::string_view text);

    [[nodiscard]] static QByteArray subscribeAnswer(const QString& channel, bool success);
    [[nodiscard]] static QByteArray game(const QString& gameId, const QString& number);
    [[nodiscard]] static QByteArray gameState(const QString& gameId, const char* state);
    [[nodiscard]] static QByteArray timer(const QString& gameId, int seconds);
    // A result and a cancellation carry the key of the game's result (ResultKey), not its id.
    // A result's text is the number and more, as a casino may send it: "17 BLACK".
    [[nodiscard]] static QByteArray gameResult(const QString& resultKey, int number);
    // "17 BLACK", "0 GREEN": the number and its pocket's colour, as the table announces it.
    [[nodiscard]] static QString resultText(int number);
    [[nodiscard]] static QByteArray canceled(const QString& resultKey);
    [[nodiscard]] static QByteArray kickout(const QString& userId);
    // The winnings broadcast as relayed to the table: the colour follows the amount, the
    // name is cut to 10 characters and "..", the user id is left empty. `message.win` must
    // be a plain positive decimal (the wallet's amount, never the sender's).
    [[nodiscard]] static QByteArray winnings(const ClientMessage& message);

    // "#FFFFFF" below 100, "#FFAF32" from 100 to below 1000, "#FF65FF" from 1000 up.
    [[nodiscard]] static const char* winningsColor(double amount);
};

}  // namespace roulette::studio

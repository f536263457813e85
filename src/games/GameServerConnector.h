#pragma once

#include "net/SocketManager.h"
#include "platform/EventNames.h"

#include <memory>
#include <string>

namespace roulette {

struct Platform;

// The message layer of the game channel: on every connection it subscribes to the player's
// session channel, on a confirmed session to the table channel, and it dispatches every
// incoming message by the local name of its root element. The messages of the other live
// games each reach an overridable hook that does nothing here.
//
// Events (EventParams) raised besides "SocketOpen" and "SocketClosed"; an element argument
// is an XmlMessage at arg[0]:
// - "SocketConnected": on every connection, just before the session subscribe is sent;
// - "UpdateDealer": a `dealer` message, after `dealerName` took its text in upper case;
// - "TableName" (XmlMessage): a `table` message;
// - "ErrorState" (XmlMessage): a `wheelerror` message;
// - "StartTimer" (XmlMessage): a `gametimer` message;
// - "ShowResult" (XmlMessage): a `gameresult` message;
// - "GameCancelled" (XmlMessage): a `canceled` message;
// - "Winner" (XmlMessage): a `command` message with a `broadcastBet` child.
// Every value put into an outgoing message is XML-escaped by the writer.
class GameServerConnector : public SocketManager {
public:
    GameServerConnector(Scheduler& scheduler, std::unique_ptr<XmlSocket> socket);
    // On the platform's scheduler, with a new socket of the platform.
    explicit GameServerConnector(Platform& platform);

    // The session subscribe: `subscribe` on "session-" + USER_ID with the game type and, when
    // the launch gave one, the player's casino session (PLAY_SESSION_ID) in `session`.
    [[nodiscard]] static pugi::xml_document sessionSubscribe();
    // The table subscribe: `subscribe` on "table-" + TABLE_ID with the player and virtual table.
    [[nodiscard]] static pugi::xml_document tableSubscribe();

    // The dealer's name from the last `dealer` message, in upper case; empty before one.
    [[nodiscard]] const std::string& dealerName() const { return dealer; }

protected:
    // Announces the connection and sends the session subscribe.
    void subscribeToSocket() override;
    void processSocketMessages(const XmlMessage& message) override;
    // Sends the table subscribe; called for every confirmed session subscription.
    void subscribeToChannel();

    // Hooks of the live games, each called with the message; they do nothing here.
    virtual void processGame(const XmlMessage& message) { (void)message; }
    virtual void processBet(const XmlMessage& message) { (void)message; }
    virtual void processCardInc(const XmlMessage& message) { (void)message; }
    virtual void processCard(const XmlMessage& message) { (void)message; }
    virtual void processCardMove(const XmlMessage& message) { (void)message; }
    virtual void processDecision(const XmlMessage& message) { (void)message; }
    virtual void processDecisionInc(const XmlMessage& message) { (void)message; }
    virtual void processInsurance(const XmlMessage& message) { (void)message; }
    virtual void processGameState(const XmlMessage& message) { (void)message; }
    virtual void processGameTimer(const XmlMessage& message) { (void)message; }
    virtual void processInsuranceTimer(const XmlMessage& message) { (void)message; }
    virtual void processSeat(const XmlMessage& message) { (void)message; }
    virtual void processBJResult(const XmlMessage& message) { (void)message; }
    virtual void processBaccaratPairResult(const XmlMessage& message) { (void)message; }
    virtual void processScorecard(const XmlMessage& message) { (void)message; }
    virtual void kickOutUser(const XmlMessage& message) { (void)message; }

    // Raises `type` with the message as its one argument.
    void dispatchElement(const char* type, const XmlMessage& message);

private:
    void subscribeReceived(const XmlMessage& message);

    std::string dealer;
};

}  // namespace roulette

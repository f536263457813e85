/*
 * Turns each progress report of the game channel into a notice or a hidden banner; no connection
 * state is kept here, as `channelDown` just reads whether the banner is shown.
 */
#include "games/ConnectionBanner.h"

#include <algorithm>

namespace roulette {

ConnectionBanner::ConnectionBanner(double width, QGraphicsItem* parent) : NoticeBanner(width, parent) {}

void ConnectionBanner::follow(const SocketManager::Progress& progress) {
    using State = SocketManager::ConnectionState;
    const QString title = languageText("connectionlost", "Connection to the game lost");
    if (progress.state == State::Reconnecting) {
        // The closing # keeps the placeholders apart: `#attempt#` does not match inside
        // `#attempts#`. Attempt 0 of 20 reads as 1 of 20.
        const QString attempt =
            languageText("connectionrestoring", "Restoring it: attempt #attempt# of #attempts#")
                .replace(QStringLiteral("#attempt#"), QString::number(std::max(1, progress.attempt)))
                .replace(QStringLiteral("#attempts#"), QString::number(progress.attemptsAllowed));
        show(title, {attempt, languageText("connectionnobets", "Bets cannot be placed until it is back.")});
    } else if (progress.state == State::GivenUp) {
        show(title, {languageText("connectiongivenup",
                                  "It could not be restored. Check your network and open the game again.")});
    } else if (progress.state == State::Open) {
        // A state without a branch leaves the last notice up, and `channelDown` true with it.
        hide();
    }
}

}  // namespace roulette

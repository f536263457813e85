#pragma once

#include "net/ConnectionStatus.h"
#include "platform/Platform.h"
#include "platform/TimedHttpTransport.h"

#include <QPointer>

namespace roulette {

class ConnectionIndicator;
class MobileTaskBar;
class SocketManager;
class ToolTip;

// The shell's part of the connection indicator: a platform like the one given whose HTTP
// transport times every request for the status, the status itself, and, once the screen is
// laid out, the indicator in the task bar following the game channel. Made only while the
// "connection" addition is on; the shell and its panels then run on `platform()`, which
// lives as long as this object.
class ConnectionWatch {
public:
    static constexpr const char* kFeature = "connection";
    static constexpr const char* kIndicatorName = "connectionMC";

    explicit ConnectionWatch(Platform& given);
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    [[nodiscard]] Platform& platform() { return services; }
    [[nodiscard]] const ConnectionStatus& status() const { return figures; }

    // Puts the indicator into the laid-out task bar, follows the channel and shows the figures
    // in `tips` on a tap. Runs once.
    void show(SocketManager& channel, MobileTaskBar& bar, ToolTip& tips, double stageWidth);
    // The indicator, once shown and while it lives.
    [[nodiscard]] ConnectionIndicator* indicator() const;

private:
    TimedHttpTransport http;
    Platform services;
    ConnectionStatus figures;
    QPointer<ConnectionIndicator> shown;
};

}  // namespace roulette

#pragma once

#include "media/ffmpeg/LaterDeleter.h"
#include "platform/Lifetime.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <string>

class QTcpSocket;

namespace roulette::ffmpeg {

// Checks that an RTMP server answers at host:port: a TCP connect and the RTMP handshake (C0 and
// C1 sent, S0, S1 and S2 read, C2 sent), then the socket is let go. Reports once, on a later
// turn of the event loop: true when the handshake completed; false when the connect was
// refused or failed, the peer is no RTMP server, or nothing answered within 10 seconds.
// Destroying the probe cancels it without a report.
class RtmpProbe {
public:
    RtmpProbe(const std::string& host, std::uint16_t port, std::function<void(bool reached)> done);
    RtmpProbe(const RtmpProbe&) = delete;
    RtmpProbe& operator=(const RtmpProbe&) = delete;
    ~RtmpProbe();

private:
    void connected();
    void received();
    void finish(bool reached);

    LaterPtr<QTcpSocket> socket;
    std::function<void(bool)> done;
    QByteArray answer;
    bool finished = false;
    Lifetime lifetime;
};

}  // namespace roulette::ffmpeg

#pragma once

#include "camera/NginxConnectionBudget.h"

#include <QString>
#include <QtGlobal>

namespace roulette::studio {

// The nginx.conf of the studio's RTMP server: one nginx process, its child, on 127.0.0.1 with
// one live application and two doors to it. Viewers come in by the viewers' port, where nginx's
// stream module takes at most `viewersPerAddress` connections from one address and the budget's
// viewers in all, and passes each on to the RTMP server from kViewerRelayAddress; the camera
// publishes straight to the RTMP server on the publish port, where the viewers' limits do not
// count it. Only what comes from the relay's address may play, and only 127.0.0.1 publish. It
// takes as many connections as the budget says, closes a connection that has not finished its
// handshake, or does not take what it is sent, within seconds, asks the publish gate (when there
// is one) before it lets a publish in, and keeps no access log.
class NginxConfiguration {
public:
    struct Values {
        QString folder;  // absolute; the pid file and the error log go there
        quint16 viewerPort = 0;
        quint16 publishPort = 0;
        QString rtmpModule;
        QString streamModule;
        QString application;
        QString publishGate;  // the on_publish URL; empty: none
        QString logLevel;
        int viewersPerAddress = 32;
        NginxConnectionBudget budget;
    };

    // The loopback address the viewers' connections come to the RTMP server from.
    static constexpr const char* kViewerRelayAddress = "127.0.0.64";

    [[nodiscard]] static QString text(const Values& values);
};

}  // namespace roulette::studio

#pragma once

#include <QString>
#include <QtGlobal>

namespace roulette::studio {

// The nginx.conf of the studio's RTMP server: one nginx process, its child, on 127.0.0.1 with
// one live application. It takes as many connections as the machine lets one process open
// (within a bound), closes a connection that has not finished its handshake, or does not take
// what it is sent, within seconds, asks the publish gate (when there is one) before it lets a
// publish in, and keeps no access log.
class NginxConfiguration {
public:
    struct Values {
        QString folder;  // absolute; the pid file and the error log go there
        quint16 port = 0;
        QString module;  // the RTMP module's file
        QString application;
        QString publishGate;  // the on_publish URL; empty: none
        QString logLevel;
    };

    [[nodiscard]] static QString text(const Values& values);
};

}  // namespace roulette::studio

/*
 * Models a connection as three states, with the test in the role of the peer. Connecting and
 * closing act at once, while the peer's events are queued through `later` and check the state
 * again when they run. An event that ends the connection goes back to Idle before its handler is
 * called, so the handler already sees a disconnected socket.
 */
#include "platform/testing/FakeXmlSocket.h"

namespace roulette {

void FakeXmlSocket::connect(const std::string& host, std::uint16_t port) {
    ++generation;  // what was pending for an earlier connection is dropped
    connectAttempts.push_back(Endpoint{host, port});
    state = State::Connecting;
}

void FakeXmlSocket::close() {
    ++generation;
    // Closing an idle socket is not counted: connect, close, close gives a count of 1.
    if (state != State::Idle) {
        ++closes;
    }
    state = State::Idle;
}

void FakeXmlSocket::send(const std::string& message) {
    if (state == State::Connected) {
        sentMessages.push_back(message);
    }
}

void FakeXmlSocket::later(std::function<void()> notify) {
    // Taken when the event is raised. One raised at generation 1 is dropped if a reconnect has
    // made it 2 by delivery.
    const std::uint64_t current = generation;
    scheduler.callLater(lifetime.token(), [this, current, notify = std::move(notify)] {
        if (current == generation) {
            notify();
        }
    });
}

void FakeXmlSocket::acceptConnect() {
    later([this] {
        if (state != State::Connecting) {
            return;
        }
        state = State::Connected;
        if (onConnect) {
            onConnect();
        }
    });
}

void FakeXmlSocket::refuseConnect(const std::string& reason) {
    later([this, reason] {
        if (state != State::Connecting) {
            return;
        }
        state = State::Idle;
        // Comes before the handler, so a connect made inside it starts its own generation and
        // keeps the events raised for it.
        ++generation;
        if (onIoError) {
            onIoError(reason);
        }
    });
}

void FakeXmlSocket::refuseForSecurity(const std::string& reason) {
    later([this, reason] {
        // Applies to an open connection as well as a pending one, unlike refuseConnect.
        if (state == State::Idle) {
            return;
        }
        state = State::Idle;
        ++generation;
        if (onSecurityError) {
            onSecurityError(reason);
        }
    });
}

void FakeXmlSocket::receive(const std::string& message) {
    later([this, message] {
        if (state == State::Connected && onData) {
            onData(message);
        }
    });
}

void FakeXmlSocket::peerClose() {
    later([this] {
        if (state != State::Connected) {
            return;
        }
        state = State::Idle;
        ++generation;
        if (onClose) {
            onClose();
        }
    });
}

void FakeXmlSocket::failTransport(const std::string& reason) {
    later([this, reason] {
        if (state != State::Connected) {
            return;
        }
        state = State::Idle;
        ++generation;
        // A local copy, because the onIoError handler may destroy this socket; the member onClose
        // is read only if the token is still live.
        const OwnerToken alive = lifetime.token();
        if (onIoError) {
            onIoError(reason);
        }
        if (!alive.expired() && onClose) {
            onClose();
        }
    });
}

}  // namespace roulette

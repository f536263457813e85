/*
 * Keeps one socket connection to a server alive and turns the text it receives into parsed
 * messages. Socket notifications and reconnect timer ticks drive the state: the handlers change
 * the flags, retry budget and state, then reportProgress raises an event if the resulting snapshot
 * is new. Every connection attempt goes through connect with the stored host and port, so
 * connectToSocket has to come first. Received text waits in a queue and is parsed on a later
 * scheduler turn, one message per task.
 */
#include "net/SocketManager.h"

#include "platform/DocumentLoader.h"
#include "platform/EventNames.h"
#include "utilities/Debug.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace roulette {
namespace {

// The largest value a std::uint16_t holds, so the cast in connect loses nothing.
constexpr int kMaxPort = 65535;

// Why a text that parseXml refused is not one well-formed message, in a few words.
std::string refusalReason(const std::string& text) {
    // parseXml empties its document on refusal and returns only a bool, so the text is parsed
    // again here with the same options.
    pugi::xml_document probe;
    const pugi::xml_parse_result result =
        probe.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype);
    if (!result) {
        return std::string(result.description()) + " at offset " + std::to_string(result.offset);
    }
    // pugixml accepts several top-level elements without an error, so they have to be counted.
    int rootElements = 0;
    for (pugi::xml_node node = probe.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) {
            return "document type declaration refused";
        }
        rootElements += node.type() == pugi::node_element ? 1 : 0;
    }
    return rootElements == 0 ? "no root element" : "more than one root element";
}

}  // namespace

const char* SocketManager::stateName(ConnectionState state) {
    switch (state) {
        case ConnectionState::Idle:
            return "idle";
        case ConnectionState::Connecting:
            return "connecting";
        case ConnectionState::Open:
            return "open";
        case ConnectionState::Reconnecting:
            return "reconnecting";
        case ConnectionState::GivenUp:
            return "given_up";
    }
    return "";
}

SocketManager::SocketManager(Scheduler& clock, std::unique_ptr<XmlSocket> xmlSocket)
    : scheduler(clock), socket(std::move(xmlSocket)), timer(clock, kRetryPeriod) {
    // The socket dies with this object, so its notifications can never outlive it.
    socket->onConnect = [this] { connected(); };
    socket->onClose = [this] { closed(); };
    socket->onData = [this](const std::string& text) { received(text); };
    socket->onIoError = [this](const std::string&) { ioError(); };
    socket->onSecurityError = [this](const std::string&) { securityError(); };
    timer.onTimer = [this] { tick(); };
}

SocketManager::~SocketManager() {
    // The handlers go before the close, so nothing it sets off can reach closed() on an object
    // being destroyed.
    socket->onConnect = nullptr;
    socket->onClose = nullptr;
    socket->onData = nullptr;
    socket->onIoError = nullptr;
    socket->onSecurityError = nullptr;
    socket->close();
}

void SocketManager::connectToSocket(const std::string& server, int port) {
    host = server;
    portNumber = port;
    // The socket drops a pending or open connection before it connects again.
    open = false;
    // During a reconnect cycle the state, timer and budget carry on, and later ticks use the new
    // address.
    if (!timer.running()) {
        state = ConnectionState::Connecting;
    }
    connect();
    reportProgress();
}

void SocketManager::connect() {
    if (portNumber < 1 || portNumber > kMaxPort) {
        return;
    }
    try {
        socket->connect(host, static_cast<std::uint16_t>(portNumber));
        Debug::log("[SOCKET] CONNECTING - SERVER: " + host + " PORT: " + std::to_string(portNumber));
    } catch (...) {
        // A connect request that throws is treated as never made; the reconnect cycle, if
        // running, tries again on its next tick.
    }
}

void SocketManager::connected() {
    open = true;
    everOpen = true;
    state = ConnectionState::Open;
    // `open` is already true here, so an override can send its subscription through sendMessage.
    subscribeToSocket();
    timer.stop();
    retries = kRetriesPerConnection;
    Debug::log("[SOCKET] CONNECTION SUCCESSFUL");
    dispatchEvent(events::kSocketOpen);
    reportProgress();
}

void SocketManager::closed() {
    open = false;
    state = ConnectionState::Reconnecting;
    // The tick time is set only when a cycle begins; a timer already running keeps the one
    // recorded.
    if (!timer.running()) {
        nextTickMs = scheduler.nowMs() + kRetryPeriod.count();
    }
    timer.start();
    reportProgress();
}

void SocketManager::ioError() {
    open = false;
    Debug::log("[SOCKET] CONNECTION IO ERROR");
    // A running cycle retries on its next tick anyway, and a failure after giving up must not
    // change that state.
    if (timer.running() || state == ConnectionState::GivenUp) {
        return;
    }
    // A server that is unreachable at start-up gets the same retries as one that dropped.
    if (!everOpen && !firstFailureRetried) {
        firstFailureRetried = true;
        retries = kRetriesPerConnection;
        state = ConnectionState::Reconnecting;
        nextTickMs = scheduler.nowMs() + kRetryPeriod.count();
        timer.start();
        reportProgress();
        return;
    }
    // A failed connectToSocket call made after the cycle gave up ends here, without a new cycle.
    state = ConnectionState::Idle;
    reportProgress();
}

void SocketManager::securityError() {
    Debug::log("[SOCKET] CONNECTION SECURITY ERROR");
}

void SocketManager::received(const std::string& text) {
    Debug::log("[SOCKET] DATA: " + text);
    incoming.push_back(text);
    scheduler.schedule(kProcessingDelay, lifetime.token(), [this] { processNext(); });
}

void SocketManager::processNext() {
    if (incoming.empty()) {
        return;
    }
    // The message leaves the queue before parsing, so a refused one cannot block those behind it.
    const std::string text = std::move(incoming.front());
    incoming.pop_front();
    auto document = std::make_shared<pugi::xml_document>();
    if (!parseXml(*document, text)) {
        Debug::log("[SOCKET] MALFORMED MESSAGE DROPPED: " + refusalReason(text));
        return;
    }
    processSocketMessages(XmlMessage(std::move(document)));
}

void SocketManager::tick() {
    if (open) {
        timer.stop();
        return;
    }
    // With a budget of 20 and no success, ticks at 5 to 100 s make 20 attempts and the tick at 105
    // s gives up. An attempt that connect refuses or that throws still costs a retry, so the cycle
    // ends.
    if (retries > 0) {
        Debug::log("[SOCKET] CONNECTION CLOSED - RETRIES LEFT " + std::to_string(retries));
        connect();
        --retries;
        nextTickMs = scheduler.nowMs() + kRetryPeriod.count();
        reportProgress();
        return;
    }
    // Stopped before the event, so a listener that calls connectToSocket in reply moves the state
    // to Connecting.
    timer.stop();
    state = ConnectionState::GivenUp;
    dispatchEvent(events::kSocketClosed);
    reportProgress();
}

SocketManager::Progress SocketManager::progress() const {
    Progress now;
    now.state = state;
    if (state == ConnectionState::Reconnecting || state == ConnectionState::GivenUp) {
        // With 17 retries left this gives 3. The initial budget of 100 would give -80, hence the
        // floor of 0.
        now.attempt = std::max(0, kRetriesPerConnection - retries);
    }
    // nextTickMs keeps its old value after the timer stops, so it counts only while the timer
    // runs.
    now.nextAttemptMs = timer.running() ? nextTickMs : -1;
    return now;
}

void SocketManager::reportProgress() {
    const Progress now = progress();
    if (now == reported) {
        return;
    }
    // Stored before the dispatch, so a listener that causes another report is compared with this
    // snapshot.
    reported = now;
    dispatchEvent(EventParams(events::kConnectionProgress, {now}));
}

void SocketManager::sendMessage(const pugi::xml_document& message) {
    if (!open) {
        return;
    }
    const std::string text = serialise(message);
    socket->send(text);
    Debug::log("[SOCKET] SENDING MESSAGE: " + text);
}

std::string SocketManager::serialise(const pugi::xml_document& message) {
    std::ostringstream out;
    // Printing from the root element leaves out any XML declaration; an empty document gives an
    // empty string.
    message.document_element().print(out, "  ", pugi::format_indent);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

}  // namespace roulette

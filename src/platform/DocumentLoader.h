#pragma once

#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/HttpTransport.h"
#include "platform/Lifetime.h"
#include "platform/Scheduler.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace roulette {

enum class RequestType { Xml, Text };

// A named bulk loader. Requests are added with an id and a type and loaded by `start`;
// each is attempted up to three times on a load failure (transport error, security
// refusal, a status outside 2xx, or an XML request whose answer is not well-formed).
//
// Events (EventParams):
// - events::kError, arg {id (std::string), reason (std::string)}: once per request that failed
//   its last attempt;
// - events::kComplete, no arg: once each time every request of the loader has arrived; a request
//   that failed has not arrived, so completion then waits for it to be removed.
// A removed request never reports again. Notifications never fire inside `add`, `start`
// or `remove`. A loader made with a Scheduler also reports the completion that a removal
// brings about (the last missing request removed), on a later turn; one made without a
// Scheduler reports completion only when a request arrives.
class DocumentLoader : public EventDispatcher {
public:
    static constexpr int kAttempts = 3;

    DocumentLoader(std::string name, HttpTransport& transport);
    DocumentLoader(std::string name, HttpTransport& transport, Scheduler& scheduler);
    ~DocumentLoader() override;

    // Replaces an earlier request of the same id.
    void add(const std::string& url, const std::string& id, RequestType type = RequestType::Xml);
    // Sends every request that has not been sent yet.
    void start();
    void remove(const std::string& id);
    void removeAll();
    // Asks the transport to open `connections` more connections to the server of `url` ahead
    // of the requests that will go there together (HttpTransport::openAhead).
    void openAhead(const std::string& url, int connections) { transport.openAhead(url, connections); }
    // Completion goes to `onComplete` and every failed request to `onError`, and to them
    // alone: the listeners of kComplete and kError added before are removed.
    void answerTo(std::function<void()> onComplete, std::function<void()> onError, OwnerToken owner);
    // Removes every listener of kComplete and kError.
    void stopAnswering();

    [[nodiscard]] const std::string& name() const { return loaderName; }
    [[nodiscard]] bool has(const std::string& id) const;
    [[nodiscard]] bool loaded(const std::string& id) const;
    // The parsed document of an arrived XML request; nullptr when it has not arrived.
    [[nodiscard]] const pugi::xml_document* getXml(const std::string& id) const;
    // The raw text of an arrived request; empty when it has not arrived.
    [[nodiscard]] std::string getText(const std::string& id) const;
    [[nodiscard]] std::string url(const std::string& id) const;

private:
    struct Request;
    void send(const std::shared_ptr<Request>& request);
    void finished(const std::shared_ptr<Request>& request, const HttpResult& result);
    void checkComplete();
    void completionAfterRemoval();
    [[nodiscard]] std::shared_ptr<Request> find(const std::string& id) const;

    std::string loaderName;
    HttpTransport& transport;
    Scheduler* scheduler = nullptr;
    Scheduler::TaskId completionTask = 0;
    bool completeReported = false;
    std::vector<std::shared_ptr<Request>> requests;
    Lifetime lifetime;
};

// Parses XML the safe way: no DTD, no entity expansion beyond the five predefined ones.
[[nodiscard]] bool parseXml(pugi::xml_document& document, const std::string& text);

}  // namespace roulette

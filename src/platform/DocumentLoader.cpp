/*
 * Loads a set of documents over HTTP, retries failures and reports when the whole set has arrived.
 * Requests wait in a list until start sends them; finished then takes each answer, parses it if it
 * should be XML, and either stores it, sends the request again or marks it failed. The list and
 * the pending callback share ownership of a request, so one taken off the list lives on until its
 * callback is gone, and its `removed` flag makes a late answer count for nothing.
 */
#include "platform/DocumentLoader.h"

#include "platform/EventNames.h"

#include <algorithm>
#include <utility>

namespace roulette {

namespace {

// Arrived and Failed are final: only adding the same id again gives a fresh Waiting request.
enum class RequestState { Waiting, Loading, Arrived, Failed };

std::string failureReason(const HttpResult& result) {
    switch (result.outcome) {
        case HttpOutcome::TransportError:
            return result.errorText.empty() ? std::string("transport error") : "transport error: " + result.errorText;
        case HttpOutcome::SecurityError:
            return result.errorText.empty() ? std::string("security error") : "security error: " + result.errorText;
        // A completed exchange that still counts as failed did so by its status, giving for
        // example "HTTP status 404".
        case HttpOutcome::Completed:
            break;
    }
    return "HTTP status " + std::to_string(result.status);
}

}  // namespace

struct DocumentLoader::Request {
    std::string id;
    std::string url;
    RequestType type = RequestType::Xml;
    RequestState state = RequestState::Waiting;
    int attempts = 0;
    // 0 means that no exchange is in flight and there is nothing to cancel.
    HttpTransport::RequestId transportId = 0;
    bool removed = false;
    std::string text;
    // Set only for an XML request that has arrived.
    std::unique_ptr<pugi::xml_document> xml;
};

bool parseXml(pugi::xml_document& document, const std::string& text) {
    // Doctype nodes are kept in the tree only so a document carrying one can be refused:
    // pugixml never reads a DTD, and a document that declares one is not accepted at all.
    // A well-formed document has exactly one root element.
    const unsigned int options = pugi::parse_default | pugi::parse_doctype;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options);
    bool accepted = static_cast<bool>(result);
    int rootElements = 0;
    // Only top-level nodes are looked at; a doctype ends the loop at once.
    for (pugi::xml_node node = document.first_child(); accepted && node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) {
            accepted = false;
        } else if (node.type() == pugi::node_element) {
            ++rootElements;
        }
    }
    // A refused document is emptied, so the caller never sees a partly parsed tree.
    if (!accepted || rootElements != 1) {
        document.reset();
        return false;
    }
    return true;
}

DocumentLoader::DocumentLoader(std::string name, HttpTransport& http) : loaderName(std::move(name)), transport(http) {}

DocumentLoader::DocumentLoader(std::string name, HttpTransport& http, Scheduler& clock)
    : loaderName(std::move(name)), transport(http), scheduler(&clock) {}

DocumentLoader::~DocumentLoader() {
    if (scheduler && completionTask != 0) {
        scheduler->cancel(completionTask);
    }
    for (const auto& request : requests) {
        request->removed = true;
        if (request->transportId != 0) {
            transport.cancel(request->transportId);
        }
    }
}

void DocumentLoader::add(const std::string& url, const std::string& id, RequestType type) {
    auto request = std::make_shared<Request>();
    request->id = id;
    request->url = url;
    request->type = type;
    // A new or replaced request makes the set incomplete again, so kComplete can be raised once
    // more when it arrives.
    completeReported = false;
    const auto existing = std::find_if(requests.begin(), requests.end(), [&id](const auto& r) { return r->id == id; });
    if (existing == requests.end()) {
        requests.push_back(std::move(request));
        return;
    }
    (*existing)->removed = true;
    // The replaced request may still be loading; its answer must not be taken for the new one's.
    if ((*existing)->transportId != 0) {
        transport.cancel((*existing)->transportId);
    }
    *existing = std::move(request);
}

void DocumentLoader::start() {
    // A copy: sending never calls back synchronously, but the list must not move under the loop.
    const auto toSend = requests;
    for (const auto& request : toSend) {
        // Requests already loading, arrived or failed are skipped, so start can be called again
        // after further adds.
        if (request->state == RequestState::Waiting) {
            send(request);
        }
    }
}

void DocumentLoader::remove(const std::string& id) {
    const auto existing = std::find_if(requests.begin(), requests.end(), [&id](const auto& r) { return r->id == id; });
    if (existing == requests.end()) {
        return;
    }
    (*existing)->removed = true;
    if ((*existing)->transportId != 0) {
        transport.cancel((*existing)->transportId);
        (*existing)->transportId = 0;
    }
    requests.erase(existing);
    // If two requests have arrived and a third has failed, removing the third completes the set.
    completionAfterRemoval();
}

void DocumentLoader::answerTo(std::function<void()> onComplete, std::function<void()> onError, OwnerToken owner) {
    // Clearing first keeps repeated calls from stacking up callbacks.
    stopAnswering();
    addEventListener(
        events::kComplete, [complete = std::move(onComplete)](const EventParams&) { complete(); }, owner);
    // The id and reason carried by the event are not passed on to the callback.
    addEventListener(
        events::kError, [error = std::move(onError)](const EventParams&) { error(); }, owner);
}

void DocumentLoader::stopAnswering() {
    removeEventListeners(events::kComplete);
    removeEventListeners(events::kError);
}

void DocumentLoader::removeAll() {
    for (const auto& request : requests) {
        request->removed = true;
        if (request->transportId != 0) {
            transport.cancel(request->transportId);
            request->transportId = 0;
        }
    }
    // No completion check follows, because an empty loader never reports completion.
    requests.clear();
}

bool DocumentLoader::has(const std::string& id) const {
    return find(id) != nullptr;
}

bool DocumentLoader::loaded(const std::string& id) const {
    const auto request = find(id);
    return request && request->state == RequestState::Arrived;
}

const pugi::xml_document* DocumentLoader::getXml(const std::string& id) const {
    const auto request = find(id);
    if (!request || request->state != RequestState::Arrived) {
        return nullptr;
    }
    // The request owns the document, so the pointer is good only until the request is removed or
    // replaced. It is null for a text request even after arrival.
    return request->xml.get();
}

std::string DocumentLoader::getText(const std::string& id) const {
    const auto request = find(id);
    if (!request || request->state != RequestState::Arrived) {
        return {};
    }
    return request->text;
}

std::string DocumentLoader::url(const std::string& id) const {
    const auto request = find(id);
    return request ? request->url : std::string();
}

void DocumentLoader::send(const std::shared_ptr<Request>& request) {
    request->state = RequestState::Loading;
    // Counted before sending, so the first answer finds `attempts` at 1.
    ++request->attempts;
    HttpRequest http;
    http.url = request->url;
    request->transportId = transport.send(http, lifetime.token(),
                                          [this, request](const HttpResult& result) { finished(request, result); });
}

void DocumentLoader::finished(const std::shared_ptr<Request>& request, const HttpResult& result) {
    if (request->removed) {
        return;
    }
    // This exchange is over, so a later removal must not cancel its id; a retry stores a new one.
    request->transportId = 0;
    std::string reason;
    std::unique_ptr<pugi::xml_document> xml;
    if (!result.succeeded()) {
        reason = failureReason(result);
    } else if (request->type == RequestType::Xml) {
        xml = std::make_unique<pugi::xml_document>();
        // A malformed answer uses up an attempt and is retried just like a transport error.
        if (!parseXml(*xml, result.body)) {
            reason = "malformed XML";
        }
    }
    if (reason.empty()) {
        // State, text and document are all in place before checkComplete, since listeners of
        // kComplete read them.
        request->state = RequestState::Arrived;
        request->text = result.body;
        request->xml = std::move(xml);
        checkComplete();
        return;
    }
    // With a limit of 3, failures 1 and 2 send the request again at once and failure 3 is
    // reported.
    if (request->attempts < kAttempts) {
        send(request);
        return;
    }
    request->state = RequestState::Failed;
    dispatchEvent(EventParams(events::kError, {std::any(request->id), std::any(reason)}));
}

void DocumentLoader::checkComplete() {
    // std::all_of is true for an empty list, so emptiness has to be ruled out first.
    if (completeReported || requests.empty()) {
        return;
    }
    const bool allArrived =
        std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->state == RequestState::Arrived; });
    if (!allArrived) {
        return;
    }
    // Set before the dispatch: a listener that adds a request resets it, and setting it afterwards
    // would undo that.
    completeReported = true;
    dispatchEvent(events::kComplete);
}

void DocumentLoader::completionAfterRemoval() {
    // One pending task serves several removals in a row, as it checks the list only when it runs.
    if (!scheduler || completionTask != 0) {
        return;
    }
    completionTask = scheduler->callLater(lifetime.token(), [this] {
        // Cleared first, so a removal made by a kComplete listener can schedule another check.
        completionTask = 0;
        checkComplete();
    });
}

std::shared_ptr<DocumentLoader::Request> DocumentLoader::find(const std::string& id) const {
    // add replaces by id, so at most one request matches.
    const auto existing = std::find_if(requests.begin(), requests.end(), [&id](const auto& r) { return r->id == id; });
    return existing == requests.end() ? nullptr : *existing;
}

}  // namespace roulette

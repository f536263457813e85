/*
 * Runs a login as a chain of two HTTP requests, each answered in a callback that either takes the
 * next step or ends the attempt. The id of the request in flight doubles as the busy flag: set on
 * sending, reset to 0 when the answer comes, and blocking a second attempt in between. Failures
 * after sending meet in one function that shows the form again and dispatches the failure event.
 * Session ids found in an answer are registered as secrets before that answer is traced, an order
 * that has to be kept.
 */
#include "login/TwoStageLogin.h"

#include "login/LoginRefusal.h"
#include "platform/LocalStorage.h"
#include "utilities/Debug.h"
#include "utilities/GlobalConfig.h"

#include <pugixml.hpp>

#include <sstream>
#include <utility>

namespace roulette {

namespace {

constexpr const char* kLocalAddress = "127.0.0.1";

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only has no first character to cut from, and substr would throw on npos.
    // Otherwise "  ann " gives first 2 and last 4, so three characters are kept.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The document of a stage's answer; false when it is not well-formed XML.
bool parseAnswer(const HttpResult& result, pugi::xml_document& document) {
    // A failed parse can leave part of a tree in the document, so callers have to test this result
    // and not just look for elements.
    return document.load_string(result.body.c_str()) && document.document_element();
}

std::string serialized(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

}  // namespace

OperatorCredentials OperatorCredentials::fromSettings(const std::map<std::string, std::string>& settings) {
    // A missing key gives an empty string and no error, so the credentials may come out partly
    // filled.
    const auto value = [&settings](const char* key) {
        const auto it = settings.find(key);
        return it == settings.end() ? std::string() : it->second;
    };
    return {value("OPERATOR_ID"), value("OPERATOR_PASSWORD"), value("TERMINAL_ID")};
}

TwoStageLogin::TwoStageLogin(HttpTransport& http, LocalStorage& store, OperatorCredentials credentials)
    : transport(http), storage(store) {
    // Goes through the setter so that credentials given at construction are registered as secrets
    // too.
    setOperatorCredentials(std::move(credentials));
}

void TwoStageLogin::setOperatorCredentials(OperatorCredentials credentials) {
    operatorCredentials = std::move(credentials);
    for (const auto* secret :
         {&operatorCredentials.id, &operatorCredentials.password, &operatorCredentials.terminalId}) {
        Debug::addSecret(*secret);
    }
}

TwoStageLogin::~TwoStageLogin() {
    // The pending callback holds a pointer to this object, so the request must not outlive it.
    if (request != 0) {
        transport.cancel(request);
    }
}

std::string TwoStageLogin::storedUserName() const {
    return storage.read(kStorageArea, "username").value_or("");
}

void TwoStageLogin::setVisible(bool visible) {
    if (shown != visible) {
        shown = visible;
        notifyChanged();
    }
}

void TwoStageLogin::login(const std::string& userName, const std::string& password) {
    if (request != 0) {
        return;
    }
    const std::string name = trimmed(userName);
    // Only the name is trimmed; blanks in a password count as typed. This refusal changes the
    // error line alone: nothing was sent, so the form keeps its visibility and no event goes out.
    if (name.empty() || password.empty()) {
        error = LoginRefusal::missingDetails();
        centred = false;
        notifyChanged();
        return;
    }
    // The password never reaches the trace, even if an answer were to echo it.
    Debug::addSecret(password);
    HttpRequest stage1;
    stage1.method = HttpMethod::Post;
    stage1.url = GlobalConfig::LOGIN_PATH;
    stage1.form = {{"userName", name}, {"password", password}, {"IPAddress", kLocalAddress}};
    request = transport.send(stage1, lifetime.token(), [this](const HttpResult& result) { answerSiteLogin(result); });
    // Stored as soon as the request is sent, so the name of an attempt that is refused later is
    // remembered as well.
    storage.write(kStorageArea, "username", name);
    storage.flush();
    shown = false;
    error.clear();
    centred = false;
    notifyChanged();
    dispatchEvent(LOGGING_IN);
    Debug::log("LOGIN: " + GlobalConfig::LOGIN_PATH);
    // Assigned, not appended: each attempt starts the diagnostic text afresh, and the notes that
    // follow add to it.
    dataTxt = GlobalConfig::LOGIN_PATH + "\n";
    note("LOGIN : " + name);
}

void TwoStageLogin::answerSiteLogin(const HttpResult& result) {
    // Reset before anything is dispatched, so a listener of the failure event can start a new
    // attempt at once.
    request = 0;
    if (result.outcome != HttpOutcome::Completed) {
        failTransport(result, "SA");
        return;
    }
    pugi::xml_document document;
    const bool wellFormed = parseAnswer(result, document);
    // When the element is absent pugixml gives a null node, whose children and texts read as
    // empty, so the lines below need no check of their own.
    const auto member = document.document_element().child("MemberDetails");
    // The session ids become secrets before the answer is traced, wherever they stand in it.
    Debug::addSecret(member.child("TRVSessionID").text().get());
    Debug::addSecret(member.child("SessionID").text().get());
    Debug::log("FIRST LOGIN RESPONSE: " + result.body);
    note("RESPONSE 1 : " + result.body);
    note("RESPONSE 1 XML: " + serialized(document));
    // The result must be exactly "OK" in a well-formed answer with a successful status; if one of
    // the three is missing, the site's own error text goes into the refusal.
    if (!wellFormed || !result.succeeded() || std::string(document.document_element().child_value("result")) != "OK") {
        fail(LoginRefusal::siteRefused(document.document_element().child_value("error")));
        return;
    }
    const std::string geoCountry = member.child_value("GEOCountry");
    // Both spellings of the country pass. On iOS "IE" or an empty country is refused; on another
    // platform the same answer goes on to the second stage.
    if (geoCountry != "UK" && geoCountry != "GB" && GlobalConfig::MOBILE_PLATFORM == "iOS") {
        // The line is shown: a secret the answer echoes in its country stays out of it.
        const std::string line = Debug::redact("YOU ARE ONLY ALLOWED TO PLAY FROM UK (" + geoCountry + ")");
        // Set before the event so that a "geo_lock" listener can already read the line; fail()
        // then shows the form and sends "login_failure".
        error = line;
        centred = false;
        dispatchEvent(GEO_LOCK);
        fail(line);
        return;
    }
    GlobalConfig::TRV_SESSION_ID = member.child_value("TRVSessionID");
    sendAuthentication(member.child_value("MemberId"), member.child_value("Firstname"), member.child_value("Lastname"),
                       member.child_value("Currency"), member.child_value("Country"), member.child_value("Username"),
                       member.child_value("SessionID"));
}

void TwoStageLogin::sendAuthentication(const std::string& memberId, const std::string& firstName,
                                       const std::string& lastName, const std::string& currency,
                                       const std::string& country, const std::string& nickname,
                                       const std::string& siteSession) {
    // An array keeps the parameters in this order in the address. Only the values are encoded
    // below, so the keys must be fit for a URL as written.
    const std::pair<const char*, std::string> query[] = {
        {"req", "1"},
        {"tarvo_id", operatorCredentials.id},
        {"tarvo_pass", operatorCredentials.password},
        {"ext_id", memberId},
        {"page", "003"},
        {"firstname", firstName},
        {"lastname", lastName},
        {"password", "na"},
        {"lang", "en"},
        {"brand", ""},
        {"currency", currency},
        {"country", country},
        {"remote_ip", kLocalAddress},
        {"output", "1"},
        {"nickname", nickname},
        {"affiliate_id", ""},
        {"utype", "0"},
        {"gameType", "mini_roulette"},
        {"tid", operatorCredentials.terminalId},
        {"session_id", siteSession},
    };
    // Built afresh from the configured parts at every attempt, so it holds one query only.
    const std::string address = GlobalConfig::SERVER_PATH + GlobalConfig::USER_AUTH_PATH;
    std::string url = address + "?";
    for (const auto& [key, value] : query) {
        // Only the first pair follows the question mark directly, which gives "?req=1&tarvo_id="
        // and so on. An empty value keeps its key, as in "brand=&currency=".
        if (url.back() != '?') {
            url += '&';
        }
        url += key;
        url += '=';
        url += urlEncode(value);
    }
    HttpRequest stage2;
    stage2.url = url;
    request =
        transport.send(stage2, lifetime.token(), [this](const HttpResult& result) { answerAuthentication(result); });
    // Logs the address without its query, which carries the operator's password and the site
    // session.
    Debug::log("GRAND LOGIN: " + address);
    note("UA : " + GlobalConfig::USER_AUTH_PATH);
}

void TwoStageLogin::answerAuthentication(const HttpResult& result) {
    request = 0;
    if (result.outcome != HttpOutcome::Completed) {
        failTransport(result, "GA");
        return;
    }
    pugi::xml_document document;
    const bool wellFormed = parseAnswer(result, document);
    const std::string session = document.document_element().child_value("session");
    Debug::addSecret(session);
    Debug::log("GRAND LOGIN RESPONSE: " + result.body);
    note("RESPONSE 2 : " + result.body);
    if (!wellFormed || !result.succeeded() || !document.document_element().child("session")) {
        fail(LoginRefusal::noGameSession());
        return;
    }
    // The session id is in place before the success event, so listeners can read it through
    // sessionID(). The form stays hidden, as login() left it.
    gameSession = session;
    error.clear();
    centred = false;
    notifyChanged();
    dispatchEvent(LOGIN_SUCCESS);
}

// Handles requests that did not complete. `stage` tells the two requests apart in the log and in
// the unreachable line; a security error reads the same for both.
void TwoStageLogin::failTransport(const HttpResult& result, const char* stage) {
    if (result.outcome == HttpOutcome::SecurityError) {
        Debug::log("LOGIN RESPONSE: SECURITY ERROR");
        fail(LoginRefusal::securityRefusal(), true);
        return;
    }
    Debug::log(std::string("LOGIN RESPONSE: ") + stage + " IO ERROR");
    fail(LoginRefusal::unreachable(stage), true);
}

void TwoStageLogin::fail(const std::string& line, bool centre) {
    error = line;
    centred = centre;
    // The form state is complete and `changed` has been called before the event, so listeners find
    // the form visible with its new line.
    shown = true;
    notifyChanged();
    dispatchEvent(LOGIN_FAILURE);
}

void TwoStageLogin::note(const std::string& line) {
    // Redaction happens as the line is added, so a secret registered afterwards would remain in
    // the text already kept.
    dataTxt += Debug::redact(line) + "\n";
}

void TwoStageLogin::notifyChanged() {
    if (changed) {
        changed();
    }
}

}  // namespace roulette

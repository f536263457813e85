/*
 * Keeps one balance document for the process and sends its whole text through the messenger after
 * a load or a change of session_balance. Both writers reach the document through root(), which
 * creates a missing root element, so they also work on an empty document. The write is finished
 * before the send starts, so a failed broadcast leaves the new data in place.
 */
#include "stores/Balance.h"

#include "platform/LocalMessenger.h"
#include "utilities/Debug.h"
#include "utilities/DocumentEntries.h"
#include "utilities/GlobalConfig.h"

#include <exception>
#include <sstream>

namespace roulette {
namespace {

void setChildText(pugi::xml_node parent, const std::string& name, const std::string& value) {
    pugi::xml_node child = parent.child(name.c_str());
    if (!child)
        child = parent.append_child(name.c_str());
    // Replace the whole content, so a text held in several character data parts ends up whole.
    while (child.first_child())
        child.remove_child(child.first_child());
    child.append_child(pugi::node_pcdata).set_value(value.c_str());
}

}  // namespace

Balance& Balance::getInstance() {
    static Balance instance;
    return instance;
}

void Balance::setMessenger(LocalMessenger* sender) {
    messenger = sender;
}

pugi::xml_node Balance::root() {
    pugi::xml_node top = document.document_element();
    if (!top)
        top = document.append_child("balance");
    return top;
}

void Balance::xml(const pugi::xml_document& source) {
    // Resetting a document from itself would empty it before the copy, so passing back xml() keeps
    // the content and just renews tableName and broadcasts.
    if (&source != &document)
        document.reset(source);
    setChildText(root(), "tableName", GlobalConfig::TABLE_NAME);
    broadcast();
}

std::string Balance::getProperty(std::string_view name) const {
    return DocumentEntries::text(DocumentEntries::entry(document, name));
}

void Balance::setProperty(std::string_view name, std::string_view value) {
    setChildText(root(), std::string(name), std::string(value));
    if (name == "session_balance")
        broadcast();
}

void Balance::clear() {
    // The messenger stays set, so later writes still broadcast.
    document.reset();
    undeliveredTraced = false;
}

void Balance::broadcast() {
    if (messenger == nullptr)
        return;
    std::ostringstream text;
    document.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    try {
        // Capturing this relies on the single static instance, which lives until the process
        // exits.
        messenger->send(kChannel, kMethod, {text.str()}, [this](bool delivered, const std::string& detail) {
            if (delivered) {
                undeliveredTraced = false;
                Debug::log("[BALANCE] BROADCAST DELIVERED");
            } else if (!undeliveredTraced) {
                undeliveredTraced = true;
                Debug::log("[BALANCE] BROADCAST NOT DELIVERED: " + detail);
            }
        });
    } catch (const std::exception& error) {
        // A send that throws bypasses undeliveredTraced, so each such failure is logged.
        Debug::log(std::string("[BALANCE] BROADCAST FAILED: ") + error.what());
    }
}

}  // namespace roulette

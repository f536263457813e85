#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace roulette {

class LocalMessenger;

// The balance document, replaced on every balance load. Starts empty, so every property
// reads as the empty text until the first document. Each document written to it gets a
// child "tableName" (TABLE_NAME) and is broadcast to other applications on the device on
// the channel "balance_broadcast" as a call of "updateBalance" with the whole document.
// The broadcast is fire and forget: delivery is only traced, a failing send is swallowed,
// and the document is kept either way.
class Balance {
public:
    static constexpr const char* kChannel = "balance_broadcast";
    static constexpr const char* kMethod = "updateBalance";

    static Balance& getInstance();

    // The sender of the broadcast; without one nothing is broadcast.
    void setMessenger(LocalMessenger* sender);

    [[nodiscard]] const pugi::xml_document& xml() const { return document; }
    // Keeps a copy of `source`, adds or replaces its "tableName", and broadcasts it.
    void xml(const pugi::xml_document& source);

    // The text of the root's direct child `name`; empty when there is none.
    [[nodiscard]] std::string getProperty(std::string_view name) const;
    // Sets the text of the child `name`, adding it when missing; broadcasts the document
    // afterwards only when `name` is "session_balance".
    void setProperty(std::string_view name, std::string_view value);

    // Back to the empty document (tests, and a process that starts over).
    void clear();

    Balance(const Balance&) = delete;
    Balance& operator=(const Balance&) = delete;

private:
    Balance() = default;
    void broadcast();
    pugi::xml_node root();

    pugi::xml_document document;
    LocalMessenger* messenger = nullptr;
    // Where nothing listens every broadcast fails alike: it is traced once, until one arrives.
    bool undeliveredTraced = false;
};

}  // namespace roulette

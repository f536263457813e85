#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <utility>

namespace roulette {

// One parsed message of the game channel: a document whose root element is the message.
// Copies share the same immutable document, so a receiver of an event that carries a
// message may keep it as long as it likes; the element stays valid while any copy lives.
class XmlMessage {
public:
    explicit XmlMessage(std::shared_ptr<const pugi::xml_document> parsed) : document(std::move(parsed)) {}

    // The root element; a null node for a message made from an empty document.
    [[nodiscard]] pugi::xml_node element() const { return document ? document->document_element() : pugi::xml_node(); }
    // The root element's name without any namespace prefix.
    [[nodiscard]] std::string localName() const;
    // The root element's text (its first text child); empty when it has none.
    [[nodiscard]] std::string text() const { return element().text().get(); }
    // The value of an attribute of the root element; empty when it is missing.
    [[nodiscard]] std::string attribute(const char* name) const { return element().attribute(name).value(); }
    [[nodiscard]] bool hasAttribute(const char* name) const { return static_cast<bool>(element().attribute(name)); }

    // The local name of any element: the part after the last ':'.
    [[nodiscard]] static std::string localNameOf(const pugi::xml_node& node);

private:
    std::shared_ptr<const pugi::xml_document> document;
};

}  // namespace roulette

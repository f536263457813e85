/*
 * Cuts the namespace prefix off element names, so "ns:bet" gives "bet"; a null node gives an empty
 * string.
 */
#include "net/XmlMessage.h"

#include <cstring>

namespace roulette {

std::string XmlMessage::localName() const {
    return localNameOf(element());
}

std::string XmlMessage::localNameOf(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

}  // namespace roulette

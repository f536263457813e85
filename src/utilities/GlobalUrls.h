#pragma once

#include <pugixml.hpp>

namespace roulette {

// The global URL list document: each direct child of the root is a setting named by its
// key, with a server-relative path as its text.
class GlobalUrls {
public:
    // Sets the registry's paths from the list in their fixed order (context, language and
    // style documents, log, table configuration, balance; the server prefix of GlobalConfig;
    // state, bet-spot data and place-bets under the game context, history, statistics), then
    // runs the server prefix of Config and appends the table queries. A key present with empty text
    // sets its path empty. Must run once per process: a second run prefixes twice.
    static void apply(const pugi::xml_document& list);
};

}  // namespace roulette

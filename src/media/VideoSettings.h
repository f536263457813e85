#pragma once

#include "platform/NetConnection.h"
#include "platform/Scheduler.h"

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roulette {

// The video settings document, read once: its root's direct children "buffer_max" (seconds),
// "stream_waiting_time" and "waiting_time" (milliseconds), "videoservers" and
// "mainhub_videoservers" (host names split at "," exactly as they stand, blanks kept; the
// latter with the demo table's hosts in "demo" and "demoip"). There are no built-in values:
// a missing or empty number reads 0, text that is no number reads 0 as a time and
// not-a-number as the buffer base, a time longer than kLongestTime reads kLongestTime; a
// missing list is one empty entry.
//
// The settings may also announce the size of the largest picture the table's streams carry
// ("largest_picture" with the attributes "width" and "height"): a stream may then send pictures
// up to twice as wide and twice as high, and never past kLargestPictureCeiling, which is also
// the limit where nothing (or no size above 0) is announced.
struct VideoSettings {
    struct MainHub {
        std::vector<std::string> hosts;
        std::string demo;    // the demo table's main hub host
        std::string demoip;  // the demo table's host for direct connections
    };

    static constexpr Milliseconds kLongestTime = std::chrono::hours(24);

    [[nodiscard]] static VideoSettings read(const pugi::xml_document& document);
    [[nodiscard]] static std::vector<std::string> split(const std::string& list);

    // The host of a main hub connection: the demo host on a demo table, else the main hub entry
    // that `random` (0 included to 1 excluded) falls on, each equally likely; without main hub
    // servers the first video server.
    [[nodiscard]] std::string mainHubServer(bool demoTable, double random) const;
    // The host of a direct connection to `requested`: the demo table's own host when there are
    // main hub servers, else the one requested.
    [[nodiscard]] std::string directServer(bool demoTable, const std::string& requested) const;

    Seconds bufferMax{0};
    std::int64_t largestPicture = kLargestPictureCeiling;  // in pixels
    Milliseconds streamWaitingTime{0};
    Milliseconds waitingTime{0};
    std::vector<std::string> videoServers;
    std::optional<MainHub> mainHub;
};

}  // namespace roulette

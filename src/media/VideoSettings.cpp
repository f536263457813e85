/*
 * Reads the video settings from an XML document and picks the host for each kind of connection.
 * read() fills a VideoSettings through the parsing helpers and split(), with unusable times read
 * as 0 and an unusable picture size as the ceiling. mainHubServer() and directServer() then choose
 * from the filled struct alone.
 */
#include "media/VideoSettings.h"

#include "utilities/Utils.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace roulette {
namespace {

Milliseconds millisecondsOf(const pugi::xml_node& element) {
    const double ms = Utils::toNumber(element.text().get());
    // Not-a-number and infinity stop here too, so the cap below works on a finite positive number.
    if (!std::isfinite(ms) || ms <= 0) {
        return Milliseconds(0);
    }
    // Capped, so llround always has a result and a timer's due time stays in the clock's range.
    const double capped = std::min(ms, static_cast<double>(VideoSettings::kLongestTime.count()));
    return Milliseconds(std::llround(capped));
}

// Twice the announced width and height, within the ceiling.
std::int64_t largestPictureOf(const pugi::xml_node& element) {
    const double width = Utils::toNumber(element.attribute("width").value());
    const double height = Utils::toNumber(element.attribute("height").value());
    // Negated so that not-a-number, which fails both comparisons, also takes the ceiling.
    if (!(width > 0 && height > 0)) {
        return kLargestPictureCeiling;
    }
    const double pixels = (2 * width) * (2 * height);
    // Compared before rounding, so a huge product never reaches llround. 640 by 360 gives 1280 *
    // 720 = 921600 pixels, if that is under the ceiling.
    return pixels < static_cast<double>(kLargestPictureCeiling) ? std::llround(pixels) : kLargestPictureCeiling;
}

}  // namespace

std::vector<std::string> VideoSettings::split(const std::string& list) {
    std::vector<std::string> entries;
    std::size_t start = 0;
    for (std::size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', start)) {
        entries.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    // Pushed even when blank: "a,,b" gives "a", "" and "b". The result thus has at least one
    // entry, which mainHubServer() needs for its size() - 1.
    entries.push_back(list.substr(start));
    return entries;
}

VideoSettings VideoSettings::read(const pugi::xml_document& document) {
    const pugi::xml_node root = document.document_element();
    VideoSettings settings;
    settings.bufferMax = Seconds(Utils::toNumber(root.child("buffer_max").text().get()));
    settings.streamWaitingTime = millisecondsOf(root.child("stream_waiting_time"));
    settings.waitingTime = millisecondsOf(root.child("waiting_time"));
    settings.largestPicture = largestPictureOf(root.child("largest_picture"));
    settings.videoServers = split(root.child("videoservers").text().get());
    if (const pugi::xml_node hubs = root.child("mainhub_videoservers")) {
        settings.mainHub =
            MainHub{split(hubs.text().get()), hubs.attribute("demo").value(), hubs.attribute("demoip").value()};
    }
    return settings;
}

std::string VideoSettings::mainHubServer(bool demoTable, double random) const {
    if (!mainHub) {
        return videoServers.empty() ? std::string() : videoServers.front();
    }
    if (demoTable) {
        return mainHub->demo;
    }
    const auto count = static_cast<double>(mainHub->hosts.size());
    const auto index = static_cast<std::size_t>(std::floor(random * count));
    // With 3 hosts, 0.7 gives floor(2.1) = 2, the last one; the min keeps a random of 1 in range.
    return mainHub->hosts[std::min(index, mainHub->hosts.size() - 1)];
}

std::string VideoSettings::directServer(bool demoTable, const std::string& requested) const {
    return demoTable && mainHub ? mainHub->demoip : requested;
}

}  // namespace roulette

/*
 * Converts bet-spot data between XML and a list of entries, and can fill that list from the
 * catalogue. Parsing keeps entries whose id the catalogue knows, in document order, and takes
 * their other attributes as they come, so payout and winners are not compared with the catalogue.
 * Writing produces the same elements and attributes that parsing reads.
 */
#include "tables/BetSpotData.h"

#include "tables/BetSpotCatalogue.h"
#include "utilities/Utils.h"

#include <charconv>

namespace roulette {
namespace {

// from_chars takes no leading blank or plus sign and reports overflow through ec; a ptr short of
// the end means trailing text, so "44a" is refused.
std::optional<int> parseIndex(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Accepts a whole document or an element. In a document it steps over declarations and comments to
// the first element; with none, the null node makes parse return empty, inactive data.
pugi::xml_node root(const pugi::xml_node& node) {
    if (node.type() != pugi::node_document)
        return node;
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

}  // namespace

// Commas around both texts make the match whole: for winners "1,2,4,5", result 5 looks for ",5,"
// in ",1,2,4,5,".
bool BetSpotData::BetCode::winsOn(int result) const {
    const std::string haystack = "," + winners + ",";
    std::string key = ",";
    key += std::to_string(result);
    key += ',';
    return haystack.find(key) != std::string::npos;
}

// Returns the first match if an id occurs twice. The pointer leads into betcodes, so it must not
// be kept across a change to that vector.
const BetSpotData::BetCode* BetSpotData::find(int id) const {
    for (const auto& code : betcodes) {
        if (code.id == id)
            return &code;
    }
    return nullptr;
}

BetSpotData BetSpotData::parse(const pugi::xml_node& document) {
    BetSpotData data;
    const pugi::xml_node top = root(document);
    data.session = top.child("session").text().get();
    data.sitting = top.child("sitting").text().get();
    for (const pugi::xml_node code : top.children("betcode")) {
        const auto id = parseIndex(code.attribute("id").value());
        if (!id || !BetSpotCatalogue::isSpot(*id))
            continue;
        BetCode entry;
        entry.id = *id;
        entry.payout = Utils::toNumber(code.attribute("payout").value());
        entry.name = code.attribute("name").value();
        entry.winners = code.attribute("winners").value();
        data.betcodes.push_back(std::move(entry));
    }
    return data;
}

BetSpotData BetSpotData::standard() {
    BetSpotData data;
    data.session = "online";
    data.sitting = "true";
    for (int index : BetSpotCatalogue::spotIndices()) {
        data.betcodes.push_back(BetCode{index, BetSpotCatalogue::standardPayout(index),
                                        BetSpotCatalogue::description(index), BetSpotCatalogue::winnersText(index)});
    }
    return data;
}

void BetSpotData::write(pugi::xml_document& out, const char* rootName) const {
    out.reset();
    pugi::xml_node top = out.append_child(rootName);
    top.append_child("session").text().set(session.c_str());
    top.append_child("sitting").text().set(sitting.c_str());
    for (const auto& code : betcodes) {
        pugi::xml_node node = top.append_child("betcode");
        node.append_attribute("id").set_value(code.id);
        node.append_attribute("payout").set_value(Utils::shortestDecimal(code.payout).c_str());
        node.append_attribute("name").set_value(code.name.c_str());
        node.append_attribute("winners").set_value(code.winners.c_str());
    }
}

}  // namespace roulette

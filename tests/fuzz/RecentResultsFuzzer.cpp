// The recent results document loaded into the list, then each of its elements announced as
// the game channel's result or cancel messages would be; the list keeps its length.
#include "fuzz/FuzzSupport.h"
#include "tables/RecentResults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    return fuzz::readDocument(data, size, [](const pugi::xml_document& document) {
        RecentResults results;
        results.load(document);
        const std::size_t length = std::max<std::size_t>(results.entries().size(), 1);
        fuzz::forEachElement(document, [&](const pugi::xml_node& element) {
            if (const auto announced = RecentResults::announced(element)) {
                fuzz::require(announced->value >= RecentResult::kCancelled && announced->value <= 36,
                              "an announced value is a result or a cancel");
            }
            (void)results.announce(element);
        });
        fuzz::require(results.entries().empty() || results.entries().size() == length, "the list keeps its length");
        fuzz::require(results.shownCount() <= static_cast<std::size_t>(RecentResults::kRows),
                      "at most a strip is shown");
        for (const RecentResult& entry : results.entries()) {
            fuzz::require(entry.value >= RecentResult::kCancelled && entry.value <= 36, "a listed value is a result");
            (void)RecentResults::look(entry.value);
        }
    });
}

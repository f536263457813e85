// The help document turned into the help window's rich text.
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"
#include "tables/HelpMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    FreshProcess fresh;
    fuzz::quietTrace();
    pugi::xml_document document;
    if (!HelpMarkup::parse(document, fuzz::text(data, size))) {
        return 0;
    }
    (void)HelpMarkup::toRichText(document, 14);
    return 0;
}

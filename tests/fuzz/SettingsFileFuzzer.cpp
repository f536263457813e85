// The settings file's text, then what the program does with it: the registry takes the
// settings and the login its operator's credentials.
#include "app/FreshProcess.h"
#include "fuzz/FuzzSupport.h"
#include "login/TwoStageLogin.h"
#include "utilities/GlobalConfig.h"
#include "utilities/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette;
    FreshProcess fresh;
    fuzz::quietTrace();
    SettingsFile settings;
    const SettingsFile::LoadResult loaded = settings.parse(fuzz::text(data, size), "client.ini");
    fuzz::require(loaded.ok == loaded.error.empty(), "an error exactly when the text is refused");
    if (!loaded.ok) {
        return 0;
    }
    GlobalConfig::applySettings(settings.all());
    (void)OperatorCredentials::fromSettings(settings.all());
    return 0;
}

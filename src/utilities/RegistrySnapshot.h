#pragma once

#include "utilities/Config.h"
#include "utilities/GlobalConfig.h"

namespace roulette {

// The whole registry (every field of GlobalConfig and Config) as one value. A
// default-constructed snapshot holds the built-in defaults.
struct RegistrySnapshot {
    GlobalConfigFields global;
    ConfigFields game;

    // The registry as it is now.
    [[nodiscard]] static RegistrySnapshot take() { return {GlobalConfig::fields, Config::fields}; }
    // Every field back to its value in this snapshot.
    void restore() const {
        GlobalConfig::fields = global;
        Config::fields = game;
    }
    // Only the server and document paths (GlobalConfigPaths, ConfigPaths) back to their values
    // in this snapshot; identity, mode, settings and launch parameters keep what they hold now.
    void restorePaths() const {
        GlobalConfig::fields.paths = global.paths;
        Config::fields.paths = game.paths;
    }
};

}  // namespace roulette

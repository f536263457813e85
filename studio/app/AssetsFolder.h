#pragma once

#include <QString>
#include <QStringList>

namespace roulette::studio {

// Where the studio finds the documents it serves (language.xml and style.xml) when --assets
// names no folder: the build copies them into a folder beside the binary, an install puts
// them under its data folder; both are reached from the binary's folder by a relative path.
struct AssetsFolder {
    // The relative paths, in the order they are tried: ["assets", "../share/roulette-studio"].
    [[nodiscard]] static QStringList searchPath();
    // The first folder of the search path, from `binaryDir`, that holds both documents, as an
    // absolute path; empty when none does.
    [[nodiscard]] static QString find(const QString& binaryDir);
};

}  // namespace roulette::studio

#pragma once

#include <QString>
#include <QStringList>

namespace roulette::studio {

// Where the studio finds the documents it serves (`documents()`) when --assets names no
// folder: the build copies them into a folder beside the binary, an install puts them under its
// data folder; both are reached from the binary's folder by a relative path.
struct AssetsFolder {
    // The relative paths, in the order they are tried: ["assets", "../share/roulette-studio"].
    [[nodiscard]] static QStringList searchPath();
    // The files a folder of documents holds: the client's English table, the style, and each
    // language the studio serves as its words over that table.
    [[nodiscard]] static QStringList documents();
    // The first folder of the search path, from `binaryDir`, that holds all the documents, as an
    // absolute path; empty when none does.
    [[nodiscard]] static QString find(const QString& binaryDir);
};

}  // namespace roulette::studio

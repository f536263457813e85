/*
 * Chooses the folder holding the studio's two documents. The candidates are fixed at build time by
 * two macros, without which compilation stops, and find() tries them in order from the binary's
 * folder.
 */
#include "app/AssetsFolder.h"

#include <QDir>
#include <QFileInfo>

#if !defined(ROULETTE_STUDIO_ASSETS_BESIDE_BINARY) || !defined(ROULETTE_STUDIO_INSTALLED_ASSETS)
#error "the build must name the documents' folders relative to the binary"
#endif

namespace roulette::studio {

QStringList AssetsFolder::searchPath() {
    return {QStringLiteral(ROULETTE_STUDIO_ASSETS_BESIDE_BINARY), QStringLiteral(ROULETTE_STUDIO_INSTALLED_ASSETS)};
}

QString AssetsFolder::find(const QString& binaryDir) {
    const QDir binary(binaryDir);
    for (const QString& relative : searchPath()) {
        // Folds the ".." steps textually: "/opt/bin" with "../share/x" becomes "/opt/share/x".
        const QString folder = QDir::cleanPath(binary.absoluteFilePath(relative));
        if (QFileInfo::exists(folder + QStringLiteral("/language.xml")) &&
            QFileInfo::exists(folder + QStringLiteral("/style.xml"))) {
            return folder;
        }
    }
    return {};
}

}  // namespace roulette::studio

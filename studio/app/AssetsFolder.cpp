/*
 * Picks the folder the studio serves its documents from by trying fixed relative paths against the
 * binary's folder and taking the first that is complete.
 */
#include "app/AssetsFolder.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#if !defined(ROULETTE_STUDIO_ASSETS_BESIDE_BINARY) || !defined(ROULETTE_STUDIO_INSTALLED_ASSETS)
#error "the build must name the documents' folders relative to the binary"
#endif

namespace roulette::studio {

QStringList AssetsFolder::searchPath() {
    return {QStringLiteral(ROULETTE_STUDIO_ASSETS_BESIDE_BINARY), QStringLiteral(ROULETTE_STUDIO_INSTALLED_ASSETS)};
}

QStringList AssetsFolder::documents() {
    return {QStringLiteral("language.xml"), QStringLiteral("style.xml"), QStringLiteral("languages/en.xml"),
            QStringLiteral("languages/it.xml"), QStringLiteral("languages/de.xml")};
}

QString AssetsFolder::find(const QString& binaryDir) {
    const QDir binary(binaryDir);
    for (const QString& relative : searchPath()) {
        // Joins the relative path to the binary's folder and folds the "..": from /opt/bin,
        // "../share/x" becomes /opt/share/x.
        const QString folder = QDir::cleanPath(binary.absoluteFilePath(relative));
        const QStringList needed = documents();
        // One absent document rules the folder out, so the set is never mixed from two folders.
        if (std::all_of(needed.begin(), needed.end(), [&folder](const QString& file) {
                return QFileInfo::exists(folder + QLatin1Char('/') + file);
            })) {
            return folder;
        }
    }
    return {};
}

}  // namespace roulette::studio

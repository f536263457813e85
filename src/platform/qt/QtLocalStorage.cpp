#include "platform/qt/QtLocalStorage.h"

#include "utilities/Debug.h"

#include <QDir>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace roulette {
namespace {

// QSettings treats "/" and a backslash in a key as group separators and an empty name as "all";
// every area and key is kept as one name of its own. A "%" is always followed by two hex
// digits, so the lone "%" that stands for the empty name never collides.
QString escaped(const std::string& name) {
    if (name.empty()) {
        return QStringLiteral("%");
    }
    QString out = QString::fromStdString(name);
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    out.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return out;
}

QString path(const std::string& area, const std::string& key) {
    return escaped(area) + QLatin1Char('/') + escaped(key);
}

}  // namespace

QtLocalStorage::QtLocalStorage(const std::string& directory) {
    const QString dir = QString::fromStdString(directory);
    if (!QDir().mkpath(dir)) {
        Debug::log("[STORAGE] CANNOT CREATE " + directory);
    }
    settings = std::make_unique<QSettings>(QDir(dir).filePath(QString::fromLatin1(kFileName)), QSettings::IniFormat);
}

QtLocalStorage::~QtLocalStorage() {
    flush();
}

std::optional<std::string> QtLocalStorage::read(const std::string& area, const std::string& key) const {
    const QVariant value = settings->value(path(area, key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

void QtLocalStorage::write(const std::string& area, const std::string& key, const std::string& value) {
    settings->setValue(path(area, key), QString::fromStdString(value));
}

void QtLocalStorage::remove(const std::string& area, const std::string& key) {
    settings->remove(path(area, key));
}

void QtLocalStorage::clearArea(const std::string& area) {
    settings->remove(escaped(area));
}

void QtLocalStorage::flush() {
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        Debug::log("[STORAGE] CANNOT WRITE " + filePath());
    }
}

std::string QtLocalStorage::filePath() const {
    return settings->fileName().toStdString();
}

}  // namespace roulette

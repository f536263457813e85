/*
 * Serves reads and edits from an in-memory map of areas and reaches the disk at only two points:
 * the constructor loads the file, and flush writes the whole map back. Text passes through
 * QtLocalStorageIni on its way in and out, while QtLocalStorageFile does the disk work and reports
 * what it found. The flag `changed` links the edits to flush, which does nothing while it is
 * false. Area and key names are escaped on entry to each method, so the map holds only escaped
 * names.
 */
#include "platform/qt/QtLocalStorage.h"

#include "utilities/Debug.h"

#include <QDir>
#include <QString>

namespace roulette {
namespace {

// Areas and keys are stored escaped as earlier stores have them: "%", "/" and a backslash
// as %25, %2F and %5C, and the empty name as a lone "%", which no escaped name can be.
std::string escaped(const std::string& name) {
    if (name.empty()) {
        return "%";
    }
    std::string out;
    for (const char c : name) {
        switch (c) {
            case '%':
                out += "%25";
                break;
            case '/':
                out += "%2F";
                break;
            case '\\':
                out += "%5C";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Runs inside the member initializer, so the directory is made before load looks for the file. A
// failure is only logged, and the storage then works from memory.
std::string directoryMade(const std::string& directory) {
    if (!QDir().mkpath(QString::fromStdString(directory))) {
        Debug::log("[STORAGE] CANNOT CREATE " + directory);
    }
    return directory;
}

}  // namespace

QtLocalStorage::QtLocalStorage(const std::string& directory, std::size_t mostBytes)
    : file(directoryMade(directory), kFileName, mostBytes) {
    load();
}

QtLocalStorage::~QtLocalStorage() {
    flush();
}

// A missing file matches no branch and leaves the areas empty without a log line.
void QtLocalStorage::load() {
    const QtLocalStorageFile::ReadResult result = file.read();
    if (const auto* text = std::get_if<std::string>(&result)) {
        areas = QtLocalStorageIni::read(*text);
    } else if (const auto* tooLarge = std::get_if<QtLocalStorageFile::TooLarge>(&result)) {
        // Moved before any flush can happen, since the next write would rename a new file over
        // this one.
        const bool kept = file.moveAside(kTooLargeSuffix);
        Debug::log("[STORAGE] " + filePath() + " HOLDS " + std::to_string(tooLarge->bytes) + " BYTES, PAST " +
                   std::to_string(file.mostBytes()) + ": NOT READ, " +
                   (kept ? "KEPT AS " + filePath() + kTooLargeSuffix : std::string("CANNOT BE MOVED ASIDE")));
    } else if (std::holds_alternative<QtLocalStorageFile::NotAPlainFile>(result)) {
        Debug::log("[STORAGE] " + filePath() + " IS NOT A PLAIN FILE OF ITS OWN: NOT READ, REPLACED AT THE NEXT WRITE");
    }
}

std::optional<std::string> QtLocalStorage::read(const std::string& area, const std::string& key) const {
    const auto entries = areas.find(escaped(area));
    if (entries == areas.end()) {
        return std::nullopt;
    }
    const auto value = entries->second.find(escaped(key));
    if (value == entries->second.end()) {
        return std::nullopt;
    }
    return value->second;
}

void QtLocalStorage::write(const std::string& area, const std::string& key, const std::string& value) {
    areas[escaped(area)][escaped(key)] = value;
    changed = true;
}

void QtLocalStorage::remove(const std::string& area, const std::string& key) {
    const auto entries = areas.find(escaped(area));
    if (entries != areas.end() && entries->second.erase(escaped(key)) > 0) {
        changed = true;
    }
}

void QtLocalStorage::clearArea(const std::string& area) {
    // The erase stands first because `||` would skip it if `changed` were tested first and already
    // true.
    changed = areas.erase(escaped(area)) > 0 || changed;
}

void QtLocalStorage::flush() {
    if (!changed) {
        return;
    }
    const std::string text = QtLocalStorageIni::write(areas);
    if (text.size() > file.mostBytes()) {
        Debug::log("[STORAGE] NOT WRITTEN: " + std::to_string(text.size()) + " BYTES, PAST " +
                   std::to_string(file.mostBytes()));
        // `changed` stays true here and after a failed write, so a later flush tries again.
        return;
    }
    if (!file.write(text)) {
        Debug::log("[STORAGE] CANNOT WRITE " + filePath());
        return;
    }
    changed = false;
}

std::string QtLocalStorage::filePath() const {
    return file.path();
}

}  // namespace roulette

#pragma once

#include <QByteArray>
#include <QString>

namespace roulette::studio {

// Writes a whole file atomically (a temporary file renamed over the old one), created with
// mode 0600 for secrets so no other user can read it even for a moment, or 0644 for
// public material such as a CA certificate.
class OwnerOnlyFile {
public:
    enum class Mode { Secret, Public };

    [[nodiscard]] static bool write(const QString& path, const QByteArray& content, QString* error,
                                    Mode mode = Mode::Secret);
};

}  // namespace roulette::studio

#pragma once

#include <QByteArray>
#include <QString>

namespace roulette::studio {

// The help document of the roulette client in each language the studio serves: how to bet,
// the payouts (each as "N to 1", as the limits panel gives them), the limits, the racetrack
// and cancelled games.
class HelpDocuments {
public:
    HelpDocuments() = delete;

    // The help in the language `code` ("en", "it", "de"); empty for a code not served.
    [[nodiscard]] static QByteArray of(const QString& code);
};

}  // namespace roulette::studio

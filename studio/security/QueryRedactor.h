#pragma once

#include <QString>

namespace roulette::studio {

// Hides the values of secret keys in a query or form text before it is kept anywhere:
// passwords, operator credentials and session ids ("password=***"). Keys compare without
// regard to case, in raw and in percent-encoded form.
class QueryRedactor {
public:
    [[nodiscard]] static QString redact(const QString& encodedQuery);
    [[nodiscard]] static bool isSecretKey(const QString& key);
};

}  // namespace roulette::studio

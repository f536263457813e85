/*
 * Makes and checks public player ids by computing the MAC afresh each time. No table of issued ids
 * is kept, so an id stays valid exactly as long as the key stays the same.
 */
#include "security/PlayerIds.h"

#include "security/SecretRandom.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace roulette::studio {

namespace {

// Half of the 64 hex digits of HMAC-SHA256, which leaves 128 bits.
constexpr qsizetype kMacHexDigits = 32;

}  // namespace

PlayerIds::PlayerIds(std::string macKey) : key(std::move(macKey)) {}

QString PlayerIds::publicId(const QString& playerId) const {
    return playerId + QLatin1Char('.') + QString::fromStdString(mac(playerId));
}

std::optional<QString> PlayerIds::playerOf(const QString& publicId) const {
    // Searching from the end lets the wallet id itself contain dots, since the MAC has none.
    const qsizetype dot = publicId.lastIndexOf(QLatin1Char('.'));
    // Rejects a missing dot (-1), an empty wallet id (0) and a MAC of the wrong length.
    if (dot <= 0 || publicId.size() - dot - 1 != kMacHexDigits)
        return std::nullopt;
    const QString playerId = publicId.left(dot);
    if (!SecretRandom::equalConstantTime(mac(playerId), publicId.mid(dot + 1).toStdString()))
        return std::nullopt;
    return playerId;
}

std::string PlayerIds::mac(const QString& playerId) const {
    // The prefix keeps these MACs apart from any made with the same key over other kinds of data.
    const std::string data = "player-id:" + playerId.toStdString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), digest, &length);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length && static_cast<qsizetype>(out.size()) < kMacHexDigits; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0f];
    }
    return out;
}

}  // namespace roulette::studio

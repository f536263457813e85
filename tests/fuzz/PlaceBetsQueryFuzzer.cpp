// The studio's place-bets query: decoded as the endpoint decodes every query, the request's
// own keys taken out, the rest read as the batch of stakes. An accepted batch is checked
// against the table's rules, paid out on every number and written as the ledger keeps it,
// which reads back as the same stakes.
#include "fuzz/FuzzSupport.h"
#include "wallet/BetBatch.h"
#include "wallet/TableRules.h"
#include "web/HttpExchange.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace roulette::studio;
    const QByteArray query(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static const QStringList kRequestKeys = {QStringLiteral("table_id"), QStringLiteral("game_id"),
                                             QStringLiteral("user_id"), QStringLiteral("vt_id")};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [key, value] : decodeForm(query)) {
        if (!kRequestKeys.contains(key)) {
            pairs.emplace_back(key.toStdString(), value.toStdString());
        }
    }
    const auto batch = BetBatch::parse(pairs);
    if (!batch) {
        return 0;
    }
    roulette::fuzz::require(!batch->stakes().empty(), "an accepted batch has a stake");
    (void)batch->check(TableRules::standard());
    (void)batch->total();
    for (int number = 0; number <= 36; ++number) {
        (void)batch->winnings(number);
    }
    const auto again = BetBatch::fromCanonical(batch->canonical());
    roulette::fuzz::require(again && again->stakes() == batch->stakes(), "the ledger's text reads back");
    return 0;
}

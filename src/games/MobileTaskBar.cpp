#include "games/MobileTaskBar.h"

namespace roulette {

MobileTaskBar::MobileTaskBar(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
    for (const char* name : {"history", "help", "cashier"}) {
        addChild(QString::fromLatin1(name), new Clip);
    }
}

void MobileTaskBar::initialize() {}

void MobileTaskBar::updateBet(double amount) {
    (void)amount;
}

void MobileTaskBar::updateBalance(double totalBet) {
    (void)totalBet;
}

double MobileTaskBar::getCurrentBet() const {
    return 0;
}

void MobileTaskBar::GameID(const std::string& gameNumber) {
    (void)gameNumber;
}

}  // namespace roulette

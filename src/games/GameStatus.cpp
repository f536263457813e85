#include "games/GameStatus.h"

namespace roulette {

GameStatus::GameStatus(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void GameStatus::initialize() {}

void GameStatus::setForMobile() {}

void GameStatus::startTimer(int seconds) {
    (void)seconds;
}

void GameStatus::updateStatus() {}

void GameStatus::showGameResult(const std::string& result) {
    (void)result;
}

void GameStatus::showWinningAmount(double amount) {
    (void)amount;
}

void GameStatus::showBetStatus(int state) {
    (void)state;
}

}  // namespace roulette

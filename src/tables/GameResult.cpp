#include "tables/GameResult.h"

namespace roulette {

GameResult::GameResult(Platform& platform, QGraphicsItem* parent) : Clip(parent) {
    (void)platform;
}

void GameResult::initialize() {}

void GameResult::playnumber(int number) {
    (void)number;
}

}  // namespace roulette

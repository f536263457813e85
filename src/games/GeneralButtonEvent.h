#pragma once

namespace roulette {

class Clip;

// A button event: the touched clip and an integer id. Carried as the only argument of the
// event it names ("buttonClick" of the chip selector).
struct GeneralButtonEvent {
    Clip* target = nullptr;
    int id = 0;
};

}  // namespace roulette

#pragma once

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace roulette {

// A named event with an ordered argument list. Events without data carry an empty `arg`.
// Receivers read the arguments they expect with `argAs<T>(i)`.
struct EventParams {
    std::string type;
    std::vector<std::any> arg;

    EventParams() = default;
    explicit EventParams(std::string eventType, std::vector<std::any> args = {})
        : type(std::move(eventType)), arg(std::move(args)) {}

    // The argument at `index` as T; throws std::bad_any_cast on a wrong type and
    // std::out_of_range when the event carries fewer arguments.
    template <typename T>
    [[nodiscard]] T argAs(std::size_t index = 0) const {
        return std::any_cast<T>(arg.at(index));
    }
};

}  // namespace roulette

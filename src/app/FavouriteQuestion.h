#pragma once

#include "app/QuestionWindow.h"

#include <functional>
#include <string>

namespace roulette {

// The favourites' question: a `QuestionWindow` whose buttons say YES and NO in the favourites'
// texts.
class FavouriteQuestion : public QuestionWindow {
public:
    using QuestionWindow::QuestionWindow;

    void ask(const std::string& title, const std::string& text, std::function<void()> onYes);
};

}  // namespace roulette

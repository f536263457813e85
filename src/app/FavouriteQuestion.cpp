#include "app/FavouriteQuestion.h"

#include "games/FavouriteTexts.h"

#include <utility>

namespace roulette {

void FavouriteQuestion::ask(const std::string& title, const std::string& text, std::function<void()> onYes) {
    QuestionWindow::ask(title, text, FavouriteTexts::get("favouritesyes"), FavouriteTexts::get("favouritesno"),
                        std::move(onYes));
}

}  // namespace roulette

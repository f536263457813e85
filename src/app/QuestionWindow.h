#pragma once

#include "display/Clip.h"

#include <functional>
#include <string>

namespace roulette {

class ShapeClip;
class TextField;

// A yes-or-no question in the look of the app's windows: an opaque dark plate edged in gold
// with the title, the message and a yes and a no button as large as a thumb, with the labels
// given, centred on a backdrop over the whole stage that takes every touch meant for what lies
// below. It lies at the stage's origin. One question at a time: asking again replaces it. Yes
// runs the question's action once and hides it; no and the close button only hide it.
class QuestionWindow : public Clip {
public:
    static constexpr double kButtonWidth = 150;
    static constexpr double kButtonHeight = 56;

    explicit QuestionWindow(QGraphicsItem* parent = nullptr);

    void ask(const std::string& title, const std::string& message, const std::string& yesLabel,
             const std::string& noLabel, std::function<void()> onYes);
    void answer(bool yes);

    [[nodiscard]] bool asking() const { return isVisible(); }
    [[nodiscard]] QString messageText() const;
    [[nodiscard]] Clip* yesButton() const { return yes; }
    [[nodiscard]] Clip* noButton() const { return no; }
    // The plate with the title, the message and the buttons, on the stage.
    [[nodiscard]] QRectF plateArea() const;

private:
    ShapeClip* backdrop;
    Clip* box = nullptr;
    TextField* message = nullptr;
    Clip* yes = nullptr;
    Clip* no = nullptr;
    std::function<void()> yesAction;
};

}  // namespace roulette

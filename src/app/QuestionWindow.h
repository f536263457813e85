#pragma once

#include "ui/BaseWindow.h"

#include <functional>
#include <string>

namespace roulette {

class ShapeClip;
class TextField;

// A yes-or-no question in the popup's look (`PopupLook`): the title in the header, the message,
// a yes and a no button as large as a thumb with the labels given, centred on the dimmed
// backdrop over the whole stage that takes every touch meant for what lies below. It lies at
// the stage's origin. One question at a time: asking again replaces it. Yes runs the
// question's action once and hides it; no and the close button only hide it.
class QuestionWindow : public BaseWindow {
public:
    explicit QuestionWindow(QGraphicsItem* parent = nullptr);

    void ask(const std::string& title, const std::string& message, const std::string& yesLabel,
             const std::string& noLabel, std::function<void()> onYes);
    void answer(bool yes);

    [[nodiscard]] bool asking() const { return isVisible(); }
    [[nodiscard]] QString messageText() const;
    [[nodiscard]] Clip* yesButton() const { return okButton; }
    [[nodiscard]] Clip* noButton() const { return no; }
    // The window with the title, the message and the buttons, on the stage.
    [[nodiscard]] QRectF plateArea() const;

private:
    ShapeClip* backdrop;
    TextField* message = nullptr;
    Clip* no = nullptr;
    std::function<void()> yesAction;
};

}  // namespace roulette

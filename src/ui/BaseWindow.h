#pragma once

#include "display/Clip.h"
#include "display/TextFormat.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace roulette {

class ShapeClip;
class TextField;

// The frame of a window, in the order of `setupWindow`'s arguments, with their defaults.
// Colours are 0xRRGGBB.
struct WindowOptions {
    double width = 0;
    double height = 0;
    double cornerRadius = 0;  // used for both corner axes
    std::uint32_t backgroundColor = 0;
    bool withHeader = false;
    std::uint32_t headerTopColor = 0;
    std::uint32_t headerBottomColor = 0;
    QString titleText;
    std::optional<TextFormat> titleFormat;
    bool withCloseButton = false;
    double backgroundOpacity = 1;
    bool withBorder = false;
    std::uint32_t borderColor = 0;
    bool withDropShadow = true;
    std::uint32_t shadowColor = 0;
    bool withOkButton = false;
    QString okLabel;
};

// Draws a window frame (background, optional header with title, close button, OK button,
// border and shadow) into one window container that every build reuses: each build empties
// it first, so the parts of an earlier window never linger. The container is a child of this
// clip, hidden until a subclass shows it. The five parts stay reachable for subclasses; a
// part the last build did not make is nullptr.
class BaseWindow : public Clip {
public:
    static constexpr double kHeaderHeight = 20;
    static constexpr double kCloseButtonSize = 15;

    explicit BaseWindow(QGraphicsItem* parent = nullptr);

    // Builds the frame and returns the window container.
    Clip& setupWindow(const WindowOptions& options);

    [[nodiscard]] QString title() const;
    void setTitle(const QString& text);

    // Size of the frame last built, before any scaling.
    [[nodiscard]] double frameWidth() const { return builtWidth; }
    [[nodiscard]] double frameHeight() const { return builtHeight; }

protected:
    // A button of the OK button's look with that label, added to the window container.
    Clip* buildButton(const QString& name, const QString& label);

    Clip* window;
    ShapeClip* background = nullptr;
    ShapeClip* header = nullptr;
    TextField* titleText = nullptr;
    Clip* closeButton = nullptr;
    Clip* okButton = nullptr;

private:
    void buildCloseButton();
    void buildOkButton(const QString& label);

    double builtWidth = 0;
    double builtHeight = 0;
};

}  // namespace roulette

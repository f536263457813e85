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
    // Sizes of the touch app's frame: the header's height, the close button's diameter and
    // the OK button's height and least width; a smaller reference after the title (a code).
    double headerHeight = 20;
    double closeSize = 15;
    double okHeight = 20;
    double okMinWidth = 0;
    double padding = 6;
    QString titleReference;
    std::optional<TextFormat> referenceFormat;
};

// Draws a window frame (background, optional header with title and a smaller reference beside
// it, round close button, OK button, border and shadow) in the app's dark and gold look into one window container that
// every build reuses: each build empties it first, so the parts of an earlier window never linger. The container is a
// child of this clip, hidden until a subclass shows it. The five parts stay reachable for subclasses; a part the last
// build did not make is nullptr.
class BaseWindow : public Clip {
public:
    explicit BaseWindow(QGraphicsItem* parent = nullptr);

    // Builds the frame and returns the window container.
    Clip& setupWindow(const WindowOptions& options);

    // The title as given, its reference included.
    [[nodiscard]] QString title() const;
    void setTitle(const QString& text);

    // Size of the frame last built, before any scaling.
    [[nodiscard]] double frameWidth() const { return builtWidth; }
    [[nodiscard]] double frameHeight() const { return builtHeight; }

protected:
    // A button of the OK button's look with that label, added to the window container.
    Clip* buildButton(const QString& name, const QString& label);
    // Keeps the title that `title()` gives, when the drawn title shows it in parts.
    void keepTitle(const QString& text) { fullTitle = text; }

    Clip* window;
    ShapeClip* background = nullptr;
    ShapeClip* header = nullptr;
    TextField* titleText = nullptr;
    TextField* referenceText = nullptr;
    Clip* closeButton = nullptr;
    Clip* okButton = nullptr;

private:
    void buildCloseButton(double size);
    void buildHeader(const WindowOptions& options);

    QString fullTitle;
    double buttonHeight = 20;
    double buttonMinWidth = 0;
    double buttonPadding = 6;
    double builtWidth = 0;
    double builtHeight = 0;
};

}  // namespace roulette

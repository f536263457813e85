#pragma once

#include "display/Clip.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

namespace roulette {

class ShapeClip;
class TextField;

// A notice that lies over the game screen while something the player relies on is missing:
// an opaque dark plate with a gold rim, a bold title and, below it, lines wrapped to the
// plate's width. The plate is as high as its texts. It starts hidden.
class NoticeBanner : public Clip {
public:
    static constexpr double kTitleSize = 20;
    static constexpr double kLineSize = 16;
    static constexpr double kPadding = 14;
    static constexpr double kLineGap = 4;

    explicit NoticeBanner(double width, QGraphicsItem* parent = nullptr);

    // Shows these texts; `onChanged` runs when the texts or the visibility changed.
    void show(const QString& title, const QStringList& lines);
    void hide();
    // The plate's width, the texts wrapped to it.
    void setWidth(double width);
    // Centres the plate on `centre`, in the parent's coordinates, whatever height its texts give it.
    void centreOn(QPointF centre);

    // Shown by `show` since the last `hide`, whatever the parent's visibility.
    [[nodiscard]] bool shown() const;
    [[nodiscard]] double width() const { return plateWidth; }
    [[nodiscard]] double height() const { return plateHeight; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QStringList lines() const;
    // The title and the lines in one text, separated by " | " (for the observer).
    [[nodiscard]] QString text() const;

    // The language's text of `key`, or `english` where the language has none.
    [[nodiscard]] static QString languageText(const char* key, const char* english);

    std::function<void(const NoticeBanner&)> onChanged;

private:
    void layOut();

    double plateWidth;
    double plateHeight = 0;
    QPointF centrePoint;
    ShapeClip* plate;
    TextField* titleField;
    QList<TextField*> lineFields;
};

}  // namespace roulette

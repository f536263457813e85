#pragma once

#include "display/Clip.h"
#include "display/TextFormat.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace roulette {

class FrameTicker;
class ScreenReport;
class ShapeClip;
class TextField;

// A small label that fades in beside a target and, unless told to stay, fades away again.
// It never takes pointer input, neither itself nor its parts.
//
// Guarantees:
// - a tip for the target named like the last one is ignored, text and all, until `hideTip`
//   is called or (with fade away) the fade-in has ended: the delay plus 1 second;
// - the tip fades in to opacity 0.9 over 1 s after the delay; with fade away it then waits
//   2 s and fades out to 0 over 0.5 s, staying in place, transparent;
// - positions are worked out in the coordinates of the target's container and given to the
//   tip as its own, so the tip and the target's container are expected to share an origin;
// - with an area to keep inside, a tip lies whole inside it (moved in from an edge it would
//   cross); with an area to keep clear of, a tip that would lie over it goes beside it on
//   its right, or below it, or above it, the first of them with room. Both areas are in scene coordinates.
class ToolTip : public Clip {
public:
    static constexpr double kShownOpacity = 0.9;
    static constexpr int kFadeInMs = 1000;
    static constexpr int kPauseMs = 2000;
    static constexpr int kFadeOutMs = 500;

    explicit ToolTip(FrameTicker& frames, QGraphicsItem* parent = nullptr);

    // Vertical modes: "top", "bottom", "middle", "absolute"; horizontal: "left", "right",
    // "center", "absolute"; any other keeps the start position (centred above the target).
    void showTip(const QString& text, const QGraphicsItem& target, const QString& verticalMode = QStringLiteral("top"),
                 const QString& horizontalMode = QStringLiteral("center"), double horizontalOffset = 0,
                 double verticalOffset = 0, double delaySeconds = 0, bool fadeAway = true, bool multiline = false,
                 double width = 100);
    // Replaces the text of the tip shown; background and position stay.
    void updateTip(const QString& text);
    // Hides the tip at once and forgets the last target.
    void hideTip();
    // Every tip from now on lies inside `sceneArea` (an empty area: anywhere).
    void keepInside(const QRectF& sceneArea) { inside = sceneArea; }
    // Every tip from now on lies clear of the area `sceneArea` gives at the time of showing
    // (an empty area: nothing to keep clear of).
    void keepClearOf(std::function<QRectF()> sceneArea) { clearOf = std::move(sceneArea); }

    [[nodiscard]] QString text() const;
    [[nodiscard]] const std::optional<QString>& lastTarget() const { return targetName; }
    // Every tip shown or updated from now on is reported to `report` (nullptr: to no one).
    void reportTo(ScreenReport* report) { screenReport = report; }

private:
    FrameTicker& frames;
    ShapeClip* background;
    TextField* field;
    std::optional<QString> targetName;
    ScreenReport* screenReport = nullptr;

    void reportTip(const QString& text) const;
    // The position `wanted` (in the parent's coordinates) of a tip `size` big, moved clear of
    // the area to keep clear of and inside the area to keep inside.
    [[nodiscard]] QPointF placed(QPointF wanted, QSizeF size) const;
    [[nodiscard]] QRectF fromScene(const QRectF& sceneArea) const;

    QRectF inside;
    std::function<QRectF()> clearOf;
};

}  // namespace roulette

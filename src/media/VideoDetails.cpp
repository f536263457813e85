/*
 * Shows the live video's readings as rows of text on a panel that hides itself. The constructor
 * builds the row fields once and fills them with zeros; later readings replace the text of those
 * same fields. Nothing here polls, so the rows keep their last figures until readFrom is called
 * again, whether the panel is shown or hidden.
 */
#include "media/VideoDetails.h"

#include "display/ShapeClip.h"
#include "display/TextField.h"
#include "display/TextFormat.h"
#include "media/VideoManager.h"
#include "tables/PanelArt.h"

#include <QColor>

#include <cmath>

namespace roulette {
namespace {

// The write method sets fields 0 to 3 unchecked, so this must not fall below 4. With 4 rows the
// box is 2 * 8 + 4 * 21 = 100 high.
constexpr int kRows = 4;
constexpr double kPadding = 8;
constexpr double kRowHeight = 21;
const QColor kBoxFill(0, 0, 0, 170);

TextFormat rowFormat() {
    TextFormat format;
    format.face = QStringLiteral("DejaVu Sans Mono");
    format.size = VideoDetails::kTextSize;
    format.color = 0xf2f2f2;
    return format;
}

}  // namespace

VideoDetails::VideoDetails(Scheduler& scheduler, QGraphicsItem* parent)
    : Clip(parent), closing(scheduler, kShownFor, 1) {
    closing.onTimer = [this] { setVisible(false); };
    addChild(QStringLiteral("box"),
             PanelArt::plate(QRectF(0, 0, kWidth, 2 * kPadding + kRows * kRowHeight), kBoxFill, 6));
    for (int row = 0; row < kRows; ++row) {
        TextField* field = addChild(QStringLiteral("row%1").arg(row), PanelArt::label(rowFormat()));
        field->setPos(kPadding, kPadding + row * kRowHeight - 2);
        fields.push_back(field);
    }
    write(std::chrono::seconds(0), 0, 0, 0, 0);
}

void VideoDetails::toggle() {
    // Stopped in both directions, so that a countdown left from an earlier showing can't close the
    // panel early.
    closing.stop();
    setVisible(!isVisible());
    if (isVisible()) {
        closing.start();
    }
}

void VideoDetails::readFrom(const VideoManager& video) {
    // The buffer is cut, not rounded: 2.9 s reads 2 s.
    write(std::chrono::floor<std::chrono::seconds>(video.buffer()), video.fps(), video.dframes(), video.frames(),
          video.mbps());
}

void VideoDetails::write(std::chrono::seconds buffer, int fps, std::int64_t dropped, std::int64_t shown,
                         std::int64_t bytesPerSecond) {
    fields[0]->setText(QStringLiteral("Buffer: %1 s").arg(buffer.count()));
    fields[1]->setText(QStringLiteral("Frames: %1 fps").arg(fps));
    fields[2]->setText(QStringLiteral("Dropped: ") + droppedShare(dropped, shown));
    fields[3]->setText(QStringLiteral("Bitrate: ") + bitRate(bytesPerSecond));
}

QStringList VideoDetails::rows() const {
    QStringList texts;
    for (const TextField* field : fields) {
        texts << field->text();
    }
    return texts;
}

QString VideoDetails::droppedShare(std::int64_t dropped, std::int64_t shown) {
    // 5 dropped and 195 shown make 200 frames, so 2.5%; without frames the share is 0.0%, with no
    // division by zero.
    const std::int64_t all = dropped + shown;
    const double percent = all > 0 ? 100.0 * static_cast<double>(dropped) / static_cast<double>(all) : 0.0;
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

QString VideoDetails::bitRate(std::int64_t bytesPerSecond) {
    // 106250 bytes per second give 850 kbit/s; 124950 give 999.6, which rounds to 1000 and so is
    // written as 1.0 Mbit/s.
    const double kilobits = 8.0 * static_cast<double>(bytesPerSecond) / 1e3;
    // Decided on the shown figure, so that no rate reads "1000 kbit/s".
    if (std::round(kilobits) < 1000) {
        return QString::number(kilobits, 'f', 0) + QStringLiteral(" kbit/s");
    }
    return QString::number(kilobits / 1e3, 'f', 1) + QStringLiteral(" Mbit/s");
}

}  // namespace roulette

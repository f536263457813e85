/*
 * Keeps a scene of the table up to date from the round's signals and films it at a steady rate.
 * The signal handlers change the scene under the lock; film(), on the camera's thread, copies it
 * for each picture, paints it, renders the matching sound and pushes both to every publisher. All
 * times are milliseconds since epoch on the steady clock, which ties motion, pictures, sound and
 * rest frames to one timeline. publishWith() has to come before start(), which copies its values
 * into the publishers' settings.
 */
#include "camera/TableCamera.h"

#include "camera/StreamPublisher.h"
#include "camera/TablePainter.h"
#include "camera/TableSound.h"
#include "game/GameMessages.h"
#include "game/TableRound.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>

namespace roulette::studio {

namespace {

constexpr int kMaxRestFrames = 100;
constexpr Milliseconds kFrameTime{1000 / TableCamera::kFramesPerSecond};
// The timeline starts a second in, so the sound encoder's lead-in never needs a negative time.
constexpr Milliseconds kTimelineStart{1000};
// Behind by this much, the camera skips pictures rather than catching up.
constexpr Milliseconds kMaxLag{200};

// Rounds down to a whole sample. Each picture's sound runs from sampleAt(t) to sampleAt(t +
// kFrameTime), so neighbouring pieces meet without gap or overlap: at 44100 samples a second, 1000
// ms gives 44100, 1040 ms gives 45864, and the piece is 1764 long.
std::int64_t sampleAt(WheelMotion::Time t) {
    return t.count() * TableSound::kSampleRate / 1000;
}

}  // namespace

TableCamera::TableCamera(TableRound& tableRound, QString url, QList<Stream> streams, Milliseconds lead, QObject* parent)
    : QObject(parent),
      round(tableRound),
      applicationUrl(std::move(url)),
      streamList(std::move(streams)),
      pictureLead(lead),
      epoch(std::chrono::steady_clock::now() - kTimelineStart) {
    scene.phase = QStringLiteral("WELCOME");
    connect(&round, &TableRound::roundStarted, this, [this](const QString&) {
        std::lock_guard guard(lock);
        scene.gameNumber = round.gameNumber();
        scene.phase = QStringLiteral("PLACE YOUR BETS");
    });
    // Players' clients close betting a little before the table does and show the picture a
    // little late: the board stops asking for bets once betting is closing, so it never asks
    // beside a client that says the bets are in.
    connect(&round, &TableRound::bettingClosingSoon, this, [this](const QString&) {
        std::lock_guard guard(lock);
        scene.phase = QStringLiteral("BETS CLOSING");
    });
    connect(&round, &TableRound::bettingClosed, this, [this](const QString&) {
        std::lock_guard guard(lock);
        scene.phase = QStringLiteral("NO MORE BETS");
        scene.motion.spin(now());
    });
    connect(&round, &TableRound::outcomeKnown, this, [this](const QString& gameId, int number, Milliseconds until) {
        const WheelMotion::Time known = now();
        // The ball stops pictureLead before the announcement: with 5000 ms to go and a lead of
        // 3000, it rests 2000 ms from now. If less time than the lead is left, the rest falls on
        // the present moment, never before it.
        const WheelMotion::Time rest = known + std::max(until - pictureLead, Milliseconds(0));
        std::lock_guard guard(lock);
        scene.motion.land(known, rest, number);
        // Only noted here; film() moves it to rests once a picture shows the ball at rest.
        landing = RestFrame{gameId, round.gameNumber(), number, rest.count()};
    });
    connect(&round, &TableRound::resultDrawn, this, [this](const QString&, int number) {
        std::lock_guard guard(lock);
        // The board learns the number only now, although the ball's motion has known it since
        // outcomeKnown.
        scene.phase = GameMessages::resultText(number);
        scene.lastNumber = number;
    });
    connect(&round, &TableRound::gameCancelled, this, [this](const QString&) {
        std::lock_guard guard(lock);
        scene.phase = QStringLiteral("GAME CANCELLED");
        scene.motion.cancel(now());
        // A ball that has not been filmed at rest must not leave a rest frame for a cancelled
        // game.
        landing.reset();
    });
}

TableCamera::~TableCamera() {
    stopping = true;
    // film() walks through the publishers without a lock, so its thread has to end before they are
    // destroyed.
    if (camera.joinable())
        camera.join();
    publishers.clear();
}

WheelMotion::Time TableCamera::now() const {
    return std::chrono::duration_cast<WheelMotion::Time>(std::chrono::steady_clock::now() - epoch);
}

void TableCamera::publishWith(QString query, std::function<bool()> check) {
    publishQuery = std::move(query);
    mayConnect = std::move(check);
}

void TableCamera::start() {
    // A second call does nothing; assigning to a thread that is still running would end the
    // program.
    if (camera.joinable())
        return;
    // The encoders' notes (x264's capabilities, ...) are not the studio's to print.
    av_log_set_level(AV_LOG_ERROR);
    // Each picture is painted at epoch + its timestamp: the wall clock of the timeline's zero.
    const auto sinceEpoch = std::chrono::steady_clock::now() - epoch;
    const std::int64_t timelineEpochMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                             (std::chrono::system_clock::now() - sinceEpoch).time_since_epoch())
                                             .count();
    for (const Stream& stream : streamList) {
        StreamPublisher::Settings settings;
        settings.url = (applicationUrl + QLatin1Char('/') + stream.name).toStdString();
        settings.publishQuery = publishQuery.toStdString();
        settings.mayConnect = mayConnect;
        settings.width = stream.size.width();
        settings.height = stream.size.height();
        settings.videoBitRate = stream.videoBitRate;
        settings.framesPerSecond = kFramesPerSecond;
        settings.sampleRate = TableSound::kSampleRate;
        settings.timelineEpochMs = timelineEpochMs;
        publishers.push_back(std::make_unique<StreamPublisher>(settings));
    }
    // Started last: from here on the camera thread reads the publishers, and the vector no longer
    // changes until that thread is joined.
    camera = std::thread([this] { film(); });
}

bool TableCamera::publishing(qsizetype index) const {
    // The publishers stand in the order of streamList, so one index serves both. Before start()
    // there are none and the answer is false.
    return index >= 0 && index < static_cast<qsizetype>(publishers.size()) &&
           publishers[static_cast<std::size_t>(index)]->publishing();
}

QList<TableCamera::RestFrame> TableCamera::restFrames() const {
    std::lock_guard guard(lock);
    return rests;
}

void TableCamera::film() {
    // Filmed at the size of the largest stream; each stream scales it down to its own.
    QSize size;
    for (const Stream& stream : streamList)
        size = size.expandedTo(stream.size);
    const TablePainter painter(size);
    TableSound sound;
    // The next whole multiple of the frame time: at 1013 ms, 1013 / 40 is 25, so filming starts at
    // 26 * 40 = 1040.
    WheelMotion::Time t = (now() / kFrameTime + 1) * kFrameTime;
    while (!stopping) {
        // Sleeps until a fixed point in time rather than for a span, so the time spent painting
        // doesn't add up to a drift.
        std::this_thread::sleep_until(epoch + t);
        TableScene shot;
        {
            std::lock_guard guard(lock);
            // Copied so that the slow painting runs outside the lock and doesn't hold up the
            // signal handlers.
            shot = scene;
            if (landing && t.count() >= landing->timestampMs) {
                // Records the picture's own time, not the planned one: a rest planned for 3010 ms
                // is first seen in the picture at 3040.
                landing->timestampMs = t.count();
                rests.append(*landing);
                if (rests.size() > kMaxRestFrames)
                    rests.removeFirst();
                landing.reset();
            }
        }
        // A new image each time, because the publishers share the pointer and may still be
        // encoding earlier ones.
        auto picture = std::make_shared<QImage>(size, QImage::Format_RGB32);
        painter.paint(*picture, shot, t);
        auto samples = std::make_shared<std::vector<float>>();
        const std::int64_t first = sampleAt(t);
        sound.render(shot.motion, first, static_cast<int>(sampleAt(t + kFrameTime) - first), samples.get());
        for (const auto& publisher : publishers)
            publisher->push(picture, t.count(), samples, first);
        t += kFrameTime;
        // A small lag is made up by filming without sleep. Beyond the limit pictures are left out:
        // with t at 2000 and the clock at 2230, t jumps to 2240. The sound then has a gap too,
        // which the publishers notice by the sample number.
        if (now() - t > kMaxLag)
            t = (now() / kFrameTime + 1) * kFrameTime;
    }
}

}  // namespace roulette::studio

#pragma once

#include "camera/TableScene.h"
#include "platform/Scheduler.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace roulette::studio {

class StreamPublisher;
class TableRound;

// The studio's camera: films the table of `round` 25 times a second on its own thread (the
// picture of TablePainter, the sound of TableSound) and publishes it as one live stream per
// entry of `streams`. The ball comes to rest in the picture `pictureLead` before the round
// announces the number, so that a player whose picture lags the table sees both together;
// the round must draw its outcome early enough for the ball to slow into its pocket (see
// outcomeNotice). Timestamps count milliseconds of the camera's timeline, the same in every
// stream.
class TableCamera : public QObject {
    Q_OBJECT
public:
    struct Stream {
        QString name;
        QSize size;
        int videoBitRate = 0;
    };
    // The ball in its pocket, as filmed: the timestamp of the first picture showing it at rest.
    struct RestFrame {
        QString gameId;
        QString gameNumber;
        int number = 0;
        qint64 timestampMs = 0;
    };

    static constexpr int kFramesPerSecond = 25;
    // How long the ball takes to slow from the track into its pocket.
    static constexpr Milliseconds kLandingTime{2000};

    // `applicationUrl` is "rtmp://host:port/application"; the streams are published under it.
    TableCamera(TableRound& round, QString applicationUrl, QList<Stream> streams, Milliseconds pictureLead,
                QObject* parent = nullptr);
    ~TableCamera() override;

    // How long before its announcement the round must draw the outcome.
    [[nodiscard]] static Milliseconds outcomeNotice(Milliseconds pictureLead) { return pictureLead + kLandingTime; }

    // What each stream publishes with (before start()): the query that lets it in, a secret the
    // camera never logs, and the check, asked before each connection, that the server on the
    // port is the studio's own.
    void publishWith(QString publishQuery, std::function<bool()> mayConnect);
    // Starts filming and publishing.
    void start();
    // The games' rest frames, oldest first (the last 100).
    [[nodiscard]] QList<RestFrame> restFrames() const;
    [[nodiscard]] const QList<Stream>& streams() const { return streamList; }
    // Whether stream `index` of streams() is connected and publishing.
    [[nodiscard]] bool publishing(qsizetype index) const;

private:
    [[nodiscard]] WheelMotion::Time now() const;
    void film();

    TableRound& round;
    QString applicationUrl;
    QList<Stream> streamList;
    Milliseconds pictureLead;
    QString publishQuery;
    std::function<bool()> mayConnect;
    std::chrono::steady_clock::time_point epoch;

    mutable std::mutex lock;  // guards scene, landing and rests between the event loop and the camera thread
    TableScene scene;
    std::optional<RestFrame> landing;  // the rest frame to record once filmed
    QList<RestFrame> rests;

    std::vector<std::unique_ptr<StreamPublisher>> publishers;
    std::atomic<bool> stopping{false};
    std::thread camera;
};

}  // namespace roulette::studio

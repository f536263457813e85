#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace roulette::test {

class StudioProcess;

// What ffprobe finds in a live stream: its video size, whether it carries AAC sound, and when
// (ms since 1970) its first picture was filmed by the timeline in its metadata (0: none).
struct Probe {
    bool answered = false;
    qint64 firstFilmedMs = 0;
    QString videoCodec;
    int width = 0;
    int height = 0;
    QString audioCodec;
    QByteArray output;
};

// Reads the live stream at `url` with ffprobe (at most 30 s).
[[nodiscard]] Probe probe(const QString& url);

// The URL of the studio camera's stream `name`.
[[nodiscard]] QString cameraStreamUrl(const StudioProcess& studio, const QString& name);

// Whether process `pid` still runs (a zombie, ended but not reaped, does not).
[[nodiscard]] bool running(qint64 pid);

// The pid of the studio's nginx, from its pid file; 0 when there is none.
[[nodiscard]] qint64 nginxPid(const StudioProcess& studio);

}  // namespace roulette::test

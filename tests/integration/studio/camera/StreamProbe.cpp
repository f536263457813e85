/*
 * Gathers what the camera tests observe from outside: a stream's properties, parsed from ffprobe's
 * JSON, and whether a process lives, read from /proc. nginxPid() yields 0 without a readable pid
 * file, which running() reports as not running.
 */
#include "StreamProbe.h"

#include "../StudioProcess.h"
#include "platform/NetConnection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace roulette::test {

Probe probe(const QString& url) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_type,codec_name,width,height:format=start_time:format_tags=") +
                       QString::fromLatin1(kTimelineEpochMetadata),
                   QStringLiteral("-of"), QStringLiteral("json"), url});
    Probe result;
    // Also false when ffprobe could not start; the caller then gets a default Probe with answered
    // false.
    if (!ffprobe.waitForFinished(30000)) {
        ffprobe.kill();
        ffprobe.waitForFinished();
        return result;
    }
    // Standard error is read apart, so that messages cannot spoil the JSON; output keeps both for
    // failure reports.
    const QByteArray json = ffprobe.readAllStandardOutput();
    result.output = json + ffprobe.readAllStandardError();
    result.answered = ffprobe.exitStatus() == QProcess::NormalExit && ffprobe.exitCode() == 0;
    const QJsonObject format = QJsonDocument::fromJson(json).object().value("format").toObject();
    // A missing tag becomes an empty string and then 0, which leaves firstFilmedMs at 0.
    const qint64 epochMs = format.value("tags").toObject().value(kTimelineEpochMetadata).toString().toLongLong();
    if (epochMs > 0) {
        // start_time is text in seconds: with an epoch of 1000000 ms, "2.48" gives 1002480.
        result.firstFilmedMs = epochMs + qRound64(format.value("start_time").toString().toDouble() * 1000);
    }
    // Missing streams give an empty array; with several of one type, the last one's values stay.
    for (const auto& value : QJsonDocument::fromJson(json).object().value("streams").toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream.value("codec_type") == "video") {
            result.videoCodec = stream.value("codec_name").toString();
            result.width = stream.value("width").toInt();
            result.height = stream.value("height").toInt();
        } else if (stream.value("codec_type") == "audio") {
            result.audioCodec = stream.value("codec_name").toString();
        }
    }
    return result;
}

// Whether process `pid` still runs (a zombie, ended but not reaped, does not).
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself hold spaces or ')', so the last ')' counts: in "42 (a) b)
    // S 1" the state S stands two characters after it.
    const qsizetype afterName = text.lastIndexOf(')');
    return afterName > 0 && text.mid(afterName + 2, 1) != "Z";
}

qint64 nginxPid(const StudioProcess& studio) {
    QFile file(studio.dataDir() + QStringLiteral("/rtmp/nginx.pid"));
    // The text is trimmed of its line end; text that is no number also gives 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QString cameraStreamUrl(const StudioProcess& studio, const QString& name) {
    return QStringLiteral("rtmp://127.0.0.1:%1/tarvolivecasinolive-live/%2").arg(studio.rtmpPort()).arg(name);
}

}  // namespace roulette::test

#include "media/ffmpeg/RtmpProbe.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <utility>

namespace roulette::ffmpeg {
namespace {

constexpr char kRtmpVersion = 3;
constexpr int kHandshakeSize = 1536;
constexpr std::chrono::seconds kDeadline{10};

}  // namespace

RtmpProbe::RtmpProbe(const std::string& host, std::uint16_t port, std::function<void(bool reached)> report)
    : socket(new QTcpSocket()), done(std::move(report)) {
    QTcpSocket* probe = socket.get();
    const OwnerToken self = lifetime.token();
    // Queued, so that every report comes on a later turn than the call that made the probe.
    QObject::connect(
        probe, &QTcpSocket::connected, probe,
        [this, self] {
            if (!self.expired()) {
                connected();
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        probe, &QTcpSocket::readyRead, probe,
        [this, self] {
            if (!self.expired()) {
                received();
            }
        },
        Qt::QueuedConnection);
    QObject::connect(
        probe, &QTcpSocket::errorOccurred, probe,
        [this, self] {
            if (!self.expired()) {
                finish(false);
            }
        },
        Qt::QueuedConnection);
    QTimer::singleShot(kDeadline, probe, [this, self] {
        if (!self.expired()) {
            finish(false);
        }
    });
    probe->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    probe->connectToHost(QString::fromStdString(host), port);
}

RtmpProbe::~RtmpProbe() {
    socket->abort();
}

void RtmpProbe::connected() {
    // C0 (the version) and C1: a time of 0, four zero bytes, then random bytes.
    QByteArray hello(1 + kHandshakeSize, '\0');
    hello[0] = kRtmpVersion;
    for (int i = 9; i < hello.size(); ++i) {
        hello[i] = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    socket->write(hello);
}

void RtmpProbe::received() {
    answer += socket->readAll();
    if (answer.size() < 1 + 2 * kHandshakeSize) {
        return;
    }
    if (answer[0] != kRtmpVersion) {
        finish(false);
        return;
    }
    // C2 echoes S1.
    socket->write(answer.mid(1, kHandshakeSize));
    socket->flush();
    finish(true);
}

void RtmpProbe::finish(bool reached) {
    if (finished) {
        return;
    }
    finished = true;
    socket->disconnectFromHost();
    // The last thing done: the receiver may destroy this probe.
    done(reached);
}

}  // namespace roulette::ffmpeg

/*
 * Tracks whether an RTMP server is there and tells the listener when that changes. connect()
 * starts a probe whose answer arrives in probed(); streams made by createStream() carry the
 * address and arguments, and a callback that leads to lost() when their server goes. The attempt
 * number ties each stream to the connect() it was made under.
 */
#include "media/ffmpeg/FfmpegNetConnection.h"

#include "media/ffmpeg/FfmpegNetStream.h"
#include "media/ffmpeg/RtmpProbe.h"

#include <QTimer>
#include <QUrl>

#include <utility>

namespace roulette::ffmpeg {
namespace {

constexpr int kRtmpPort = 1935;

}  // namespace

FfmpegNetConnection::FfmpegNetConnection() = default;

FfmpegNetConnection::~FfmpegNetConnection() = default;

void FfmpegNetConnection::connect(const std::string& address, const std::vector<std::string>& connectArguments) {
    probe.reset();
    ++attempt;
    url = address;
    arguments = connectArguments;
    state = State::Connecting;
    const QUrl parsed(QString::fromStdString(address));
    if (parsed.scheme() != QStringLiteral("rtmp") || parsed.host().isEmpty()) {
        // Idle at once, but reported on a later turn, so the listener is not called from inside
        // connect().
        state = State::Idle;
        report(net_status::kConnectFailed);
        return;
    }
    const auto port = static_cast<std::uint16_t>(parsed.port(kRtmpPort));
    probe = std::make_unique<RtmpProbe>(parsed.host().toStdString(), port, [this](bool reached) { probed(reached); });
}

void FfmpegNetConnection::probed(bool reached) {
    state = reached ? State::Open : State::Idle;
    // The probe called this and is let go after it; its socket goes on a later turn.
    auto finished = std::move(probe);
    // State and probe are settled before this call, so a listener may call connect() again from
    // here without destroying the probe that is still running.
    if (onStatus) {
        onStatus(reached ? net_status::kConnectSuccess : net_status::kConnectFailed);
    }
}

void FfmpegNetConnection::close() {
    probe.reset();
    ++attempt;
    const bool wasOpen = state == State::Open;
    state = State::Idle;
    if (wasOpen) {
        report(net_status::kConnectClosed);
    }
}

void FfmpegNetConnection::lost(std::uint64_t ofAttempt) {
    // Several streams may lose the same server: the first one sets Idle, so the others stop here
    // and the closing is reported once.
    if (ofAttempt != attempt || state != State::Open) {
        return;
    }
    state = State::Idle;
    if (onStatus) {
        onStatus(net_status::kConnectClosed);
    }
}

void FfmpegNetConnection::report(const char* code) {
    // Only the pointer is kept until the later turn, so the code must be text that lives that
    // long, such as a constant.
    QTimer::singleShot(0, [this, self = lifetime.token(), code] {
        if (!self.expired() && onStatus) {
            onStatus(code);
        }
    });
}

std::unique_ptr<NetStream> FfmpegNetConnection::createStream(Seconds bufferTime, Seconds bufferMax,
                                                             std::int64_t largestPicture) {
    FfmpegNetStream::Source source{url, arguments, [this, self = lifetime.token(), ofAttempt = attempt] {
                                       if (!self.expired()) {
                                           lost(ofAttempt);
                                       }
                                   }};
    return std::make_unique<FfmpegNetStream>(std::move(source), bufferTime, bufferMax, largestPicture);
}

}  // namespace roulette::ffmpeg

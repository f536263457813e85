/*
 * Keeps a live video picture running: it connects to a server, attaches a stream to the display
 * once the connection reports success, and then watches by timers whether a picture arrives and
 * its readings stay healthy. Status codes and timer ticks drive the work through shared flags
 * (closed, available, settling, downgrading) that one handler sets and a later tick reads. Trouble
 * is met by changing the feed, reconnecting to the remembered server or starting again from the
 * main hub. The settings have to be read before a connection succeeds, since without them no
 * stream is attached.
 */
#include "media/VideoController.h"

#include "media/VideoDisplay.h"
#include "media/VideoReport.h"
#include "platform/EventDispatcher.h"
#include "platform/EventNames.h"
#include "platform/Platform.h"
#include "utilities/Debug.h"
#include "utilities/GUID.h"
#include "utilities/GlobalConfig.h"
#include "utilities/Utils.h"

#include <cmath>
#include <limits>
#include <utility>

namespace roulette {
namespace {

// Down and up move the feed index by one. Reload keeps it, and also skips the reconnection that
// switchStream makes for a quality chosen by hand.
constexpr const char* kKindDown = "down";
constexpr const char* kKindUp = "up";
constexpr const char* kKindReload = "reload";

void trace(const std::string& line) {
    Debug::log("[VIDEO] " + line);
}

std::string textOf(bool value) {
    return value ? "true" : "false";
}

}  // namespace

// The ceiling is not a number until the settings supply a buffer limit. The timers made here have
// fixed periods; the settling and recheck timers wait for the settings, which hold theirs.
VideoController::VideoController(Platform& services, EventDispatcher& events, VideoDisplay& panel)
    : platform(services),
      dispatcher(events),
      display(panel),
      ceiling(std::numeric_limits<double>::quiet_NaN()),
      reconnection(services.scheduler, kReconnectPeriod),
      availability(services.scheduler, kAvailabilityPeriod),
      check(services.scheduler, kCheckPeriod),
      loaded(services.scheduler, kLoadedDelay) {
    reconnection.onTimer = [this] { reconnectTick(); };
    availability.onTimer = [this] { availabilityTick(); };
    check.onTimer = [this] { checkTick(); };
    loaded.onTimer = [this] { loadedTick(); };
}

VideoController::~VideoController() {
    if (stream) {
        // Handlers are cleared before closing, so a status raised by the close cannot call into an
        // object being destroyed. The stream goes before the connection that carries it.
        stream->onStatus = nullptr;
        stream->onMetaData = nullptr;
        stream->attach(nullptr);
        stream->close();
    }
    dropConnection();
}

void VideoController::settings(const pugi::xml_document& document) {
    settingsDocument.reset(document);
    config = VideoSettings::read(settingsDocument);
    settlingTimer = std::make_unique<Timer>(platform.scheduler, config->streamWaitingTime);
    settlingTimer->onTimer = [this] {
        // Stopping the timer in its own tick makes it one-shot: each start gives one settling
        // period.
        settlingTimer->stop();
        settling = false;
    };
    recheck = std::make_unique<Timer>(platform.scheduler, config->waitingTime);
    recheck->onTimer = [this] { recheckTick(); };
    // A limit of 5 seconds gives 6 here, until the first switch of feed computes the ceiling anew.
    ceiling = config->bufferMax.count() + 1;
}

std::string VideoController::generateUniqueKey() {
    return GUID::generateUniqueKey();
}

void VideoController::connect(const std::string& url) {
    // Without a connection factory, or when it yields nothing, there is simply no video and no
    // error is raised.
    if (!platform.newVideoConnection) {
        return;
    }
    connection = platform.newVideoConnection();
    if (!connection) {
        return;
    }
    // Set before connecting, so that the first status code already finds its handler.
    connection->onStatus = [this](std::string_view code) { handleStatus(code); };
    // The identifier is made first, then the key, and they travel in that order.
    std::string identifier = GUID::create();
    connection->connect(url, {std::move(identifier), generateUniqueKey()});
}

void VideoController::connectToMainHub() {
    stopped = false;
    display.showLoader();
    closeStream();
    // Dropping detaches the status handler, so the close would go unreported. The code handed on
    // later also starts the reconnection timer, which then covers the attempt made below until a
    // stream is attached.
    if (dropConnection()) {
        // The open connection's closing is reported as its own status code would be.
        platform.scheduler.callLater(lifetime.token(), [this] { handleStatus(net_status::kConnectClosed); });
    }
    display.setClicksEnabled(false);
    index = kHighIndex;
    current = nameAt(index);
    // The random fraction is drawn at each call, so the choice of hub can differ from one call to
    // the next. Host and application are remembered because reconnectTick and switchStream pass
    // them back to createConnection.
    serverHost = config ? config->mainHubServer(GlobalConfig::DEMO, Utils::randomFraction()) : std::string();
    serverApplication = applicationName;
    const std::string url = "rtmp://" + serverHost + "/" + applicationName;
    connect(url);
    trace("CONNECTING TO MAIN HUB VIDEO SERVER - " + url + " VIDEOSTREAM: " + current);
}

void VideoController::createConnection(const std::string& server, const std::string& application) {
    display.setClicksEnabled(false);
    GlobalConfig::VIDEO_QUALITY = "auto";
    current = nameAt(index);
    // Callers pass the remembered host itself, so `server` may be an alias of this field: it must
    // not be read again after the assignment.
    serverHost = config ? config->directServer(GlobalConfig::DEMO, server) : server;
    serverApplication = application;
    // A connection held already is replaced, with the stream it carried.
    closeStream();
    dropConnection();
    const std::string url = "rtmp://" + serverHost + "/" + serverApplication;
    connect(url);
    trace("CONNECTING TO VIDEO SERVER -- " + url + " VIDEOSTREAM: " + current);
    stopped = false;
}

void VideoController::handleStatus(std::string_view code) {
    trace("NET STATUS EVENT: " + std::string(code));
    if (statusReport != nullptr) {
        statusReport->video(code);
    }
    if (code == net_status::kConnectSuccess) {
        trace("CONNECTION SUCCESS");
        connectionSucceeded();
    } else if (code == net_status::kConnectClosed) {
        trace("CONNECTION CLOSED");
        closed = true;
        reconnection.start();
        display.pictureLost();
    } else if (code == net_status::kConnectFailed) {
        // No reconnection from here: a failure is retried only while the timer already runs.
        trace("CONNECTION FAILED");
        closed = true;
        display.pictureLost();
    } else if (code == net_status::kPlayStreamNotFound) {
        streamNotFound();
    } else if (code == net_status::kBufferFull) {
        // Connecting and switching disable clicks; a full buffer is what enables them again.
        display.setClicksEnabled(true);
    }
}

void VideoController::connectionSucceeded() {
    if (!config) {
        return;  // nothing is attached before the settings
    }
    closeStream();
    if (openStream()) {
        attachStream();
    }
}

void VideoController::streamNotFound() {
    // Moves up one feed and wraps at the top: from 2 to 0, then 1, then 2. The new feed is not
    // played here; the next reconnection tick opens a connection with it.
    index = index >= kHighIndex ? 0 : index + 1;
    trace("STREAM NOT FOUND: " + current + " TRYING ANOTHER FEED: " + nameAt(index));
    closed = true;
    reconnection.start();
    display.pictureLost();
}

// Only creates and wires the stream; the caller starts playback. A stream held before must be
// closed first, because the field is overwritten. False means that there is no open connection or
// that none could be made from it.
bool VideoController::openStream() {
    if (!connection || !connection->connected()) {
        return false;
    }
    stream =
        connection->createStream(buffering, kBufferLimit, config ? config->largestPicture : kLargestPictureCeiling);
    if (!stream) {
        return false;
    }
    stream->onStatus = [this](std::string_view code) { handleStatus(code); };
    stream->onMetaData = [this](const StreamMetadata&) { metaDataReceived(); };
    stream->attach(&display.surface());
    return true;
}

bool VideoController::dropConnection() {
    if (!connection) {
        return false;
    }
    // Read before closing, as the result tells the caller whether a live connection was lost. The
    // handler is removed first, so that closing does not come back as a status and start a
    // reconnection.
    const bool wasOpen = connection->connected();
    connection->onStatus = nullptr;
    connection->close();
    connection.reset();
    return wasOpen;
}

void VideoController::closeStream() {
    if (!stream) {
        return;
    }
    stream->onStatus = nullptr;
    stream->onMetaData = nullptr;
    stream->close();
    stream.reset();
    // Clears the surface so that the last frame of the closed stream does not stay on screen.
    display.surface().clear();
}

void VideoController::play(const std::string& name) {
    if (stream) {
        stream->play(name);
    }
}

void VideoController::attachStream() {
    closed = false;
    // Ends the retries: the timer stops and the flag that reconnectTick tests is already down.
    reconnection.stop();
    play(Utils::trim(current));
    check.start();
    availability.start();
    // Used without a null check because connectionSucceeded returns early when the settings, which
    // create this timer, have not been read.
    settlingTimer->start();
    settling = true;
    trace("CONNECT TO STREAM:" + current);
}

void VideoController::metaDataReceived() {
    trace("META DATA RECEIVED");
    // Metadata is taken as the sign that the feed delivers. The next availability tick sees the
    // flag, stops its timer and hides the loaders.
    available = true;
    display.pictureBack();
    loaded.start();
    dispatcher.dispatchEvent(events::kVideoMetaDataReceived);
}

void VideoController::loadedTick() {
    loaded.stop();
    dispatcher.dispatchEvent(events::kVideoLoaded);
}

void VideoController::reconnectTick() {
    if (!closed) {
        reconnection.stop();
        return;
    }
    // Repeated at each period until attachStream clears the closed flag, replacing the connection
    // every time.
    createConnection(serverHost, serverApplication);
}

void VideoController::availabilityTick() {
    if (available) {
        availability.stop();
        display.hideLoaders();
        return;
    }
    // In automatic quality, a start at index 2 without a picture tries 1, then 0, then 2 again,
    // because each switch restarts this timer.
    if (index > 0) {
        switchStream(kKindDown, false);
        trace("STREAM NOT AVAILABLE... SWITCHING FEED");
    } else {
        index = kHighIndex;
        switchStream(kKindReload, false);
        trace("STREAM NOT AVAILABLE... RELOADING HIGH FEED");
    }
    // The game goes on without the picture.
    dispatcher.dispatchEvent(events::kVideoLoaded);
}

void VideoController::switchStream(const std::string& kind, bool clear) {
    display.setClicksEnabled(false);
    const std::string& quality = GlobalConfig::VIDEO_QUALITY;
    trace("SWITCHING STREAM: " + kind + "CLEAR: " + textOf(clear) + " VIDEO QUALITY: " + quality);
    // A quality chosen by hand leads to a full reconnection with the same index. createConnection
    // sets the quality back to "auto", so the next switch takes the path below.
    if (quality != "auto" && !quality.empty() && kind != kKindReload) {
        createConnection(serverHost, serverApplication);
        return;
    }
    display.showLoader();
    if (kind == kKindDown && index > 0) {
        --index;
    } else if (kind == kKindUp && index < kHighIndex) {
        ++index;
    }
    const std::string name = nameAt(index);
    trace("SWITCHING VIDEO: " + kind + "INDEX: " + std::to_string(index) + " FEED: " + name);
    if (clear || !stream) {
        // A stream closed by a stop is replaced by a new one on the same connection.
        closeStream();
        if (openStream()) {
            play(name);
        }
    } else {
        stream->pause();
        // The position is read before the new feed starts, so that playback can be moved back to
        // it afterwards.
        const Seconds time = stream->time();
        stream->play(name);
        stream->seek(time);
        stream->resume();
    }
    const double base = config ? config->bufferMax.count() : std::numeric_limits<double>::quiet_NaN();
    constexpr double kExtraSeconds[] = {7, 3, 0};
    // Lower feeds get more room: a limit of 5 gives 12, 8 and 5 seconds for indexes 0, 1 and 2.
    // The index must stay within these three entries.
    ceiling = base + kExtraSeconds[index];
    if (settlingTimer) {
        settlingTimer->start();
    }
    settling = true;
    available = false;
    availability.start();
}

void VideoController::forceVideoQuality() {
    const std::string& quality = GlobalConfig::VIDEO_QUALITY;
    trace("CHANGING VIDEO QUALITY: " + quality);
    constexpr const char* kQualities[] = {"low", "med", "high"};
    // "auto" replays the feed at the current index, and "med" moves to index 1. An unknown word
    // leaves the feed alone, yet the wait for a picture below starts over either way.
    bool known = quality == "auto";
    for (std::size_t at = 0; at <= kHighIndex; ++at) {
        if (quality == kQualities[at]) {
            index = at;
            known = true;
        }
    }
    if (known) {
        const std::string name = nameAt(index);
        play(name);
        trace("PLAYING STREAM: " + name);
    }
    available = false;
    availability.start();
}

void VideoController::checkTick() {
    const StreamReadings now = rawReadings();
    const bool settled = !settling && !downgrading;
    // A reading at the limit already fails. Nothing is judged while a new feed settles or a
    // recheck is pending, so one bad spell starts one recheck; the statistics event goes out on
    // every tick regardless.
    if (available && settled && (now.bufferLength >= kBufferLimit || now.currentFps <= kStalledFps)) {
        trace("BUFFER CHECK FAILED WAITING FOR IT TO SETTLE DOWN");
        downgrading = true;
        recheck->start();
    }
    dispatcher.dispatchEvent(events::kVideoStats);
}

// The second look after the waiting time: only a fault that is still there leads back to the main
// hub, so a short dip costs nothing.
void VideoController::recheckTick() {
    recheck->stop();
    downgrading = false;
    const StreamReadings now = rawReadings();
    trace("CHECKING BUFFER AGAIN: " + Utils::shortestDecimal(now.bufferLength.count()));
    trace("BUFFER MAX: " + Utils::shortestDecimal(ceiling));
    // Exactly the limit passes here, although it failed the check.
    if (now.bufferLength > kBufferLimit || (now.currentFps <= kStalledFps && !stopped)) {
        connectToMainHub();
    }
}

// The connection stays open, which lets switchStream open a new stream on it later. The stopped
// flag keeps recheckTick from taking the missing frames for a stall.
void VideoController::stopVideo() {
    closeStream();
    check.stop();
    availability.stop();
    if (settlingTimer) {
        settlingTimer->stop();
    }
    stopped = true;
    display.hideLoaders();
}

void VideoController::setVolume(double volume) {
    if (stream) {
        stream->setVolume(volume);
    }
}

std::string VideoController::streamName() const {
    return nameAt(index);
}

std::string VideoController::nameAt(std::size_t at) const {
    // An index beyond the list, as when no names are set, gives an empty name.
    return at < streamNames.size() ? streamNames[at] : std::string();
}

StreamReadings VideoController::rawReadings() const {
    return stream ? stream->readings() : StreamReadings{};
}

StreamReadings VideoController::readings() const {
    // Outside callers get default readings until the current feed has sent its metadata; the
    // checks above use the raw ones.
    return available ? rawReadings() : StreamReadings{};
}

}  // namespace roulette

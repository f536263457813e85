/*
 * Turns Qt application state and key codes into the device's callbacks, and answers its queries
 * from Qt or from stored members. State changes enter through `applicationStateChanged` and keys
 * through `handleKey`, while the first rest reading and key shakes both leave through `reading`.
 * Callbacks are tested when an event occurs, so an event whose callback is unset is dropped.
 */
#include "platform/qt/QtDevice.h"

#include "utilities/Debug.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace roulette {
namespace {

constexpr AccelerometerReading kRest{0.0, 0.0, 1.0};

}  // namespace

QtDevice::QtDevice(std::map<std::string, std::string> launchParameters)
    : parameters(std::move(launchParameters)), context(std::make_unique<QObject>()) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The starting state is read before connecting, so a program started in the background
        // reports `onActivate` on its first activation. Without a QGuiApplication, `active` keeps
        // its default of true.
        active = QGuiApplication::applicationState() == Qt::ApplicationActive;
        QObject::connect(app, &QGuiApplication::applicationStateChanged, context.get(),
                         [this](Qt::ApplicationState state) { applicationStateChanged(static_cast<int>(state)); });
    }
}

// Defined here because destroying `context` needs the complete QObject type, which the header only
// declares.
QtDevice::~QtDevice() = default;

std::string QtDevice::processorArchitecture() const {
    return QSysInfo::currentCpuArchitecture().toStdString();
}

void QtDevice::keepAwake(bool on) {
    keptAwake = on;
}

void QtDevice::exitApplication(int code) {
    QCoreApplication::exit(code);
}

void QtDevice::openInBrowser(const std::string& url) {
    // Only web pages: any other scheme would hand the address to whatever program claims it.
    const QUrl address(QString::fromStdString(url));
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        Debug::log("BROWSER: NOT A WEB ADDRESS, NOT OPENED");
        return;
    }
    QDesktopServices::openUrl(address);
}

void QtDevice::setSoundVolume(double level) {
    volume = std::clamp(level, 0.0, 1.0);
}

void QtDevice::startAccelerometer() {
    if (accelerometerOn) {
        return;
    }
    accelerometerOn = true;
    // `context` as receiver drops the pending call if the device is destroyed first.
    QTimer::singleShot(0, context.get(), [this] { reading(kRest); });
}

std::string QtDevice::capabilities() const {
    std::string text = "os=" + QSysInfo::prettyProductName().toStdString();
    text += "; arch=" + processorArchitecture();
    text += "; qt=" + std::string(qVersion());
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (screen) {
        const QSize size = screen->size();
        text += "; screen=" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    } else {
        text += "; screen=none";
    }
    return text;
}

bool QtDevice::handleKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_F5:
            if (accelerometerOn) {
                // The return to rest lets the next F5 rise again: x goes 0, 2, 0, then 2, 0.
                reading(AccelerometerReading{kRest.x + kShakeRiseG, kRest.y, kRest.z});
                reading(kRest);
            }
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Back:
            if (onBackKey) {
                onBackKey();
            }
            return true;
        case Qt::Key_Home:
            if (onHomeKey) {
                onHomeKey();
            }
            return true;
        default:
            return false;
    }
}

void QtDevice::reading(const AccelerometerReading& value) {
    if (onAccelerometer) {
        onAccelerometer(value);
    }
}

void QtDevice::applicationStateChanged(int state) {
    const bool nowActive = state == Qt::ApplicationActive;
    // All states but active count as one, so going from inactive to hidden reports nothing.
    if (nowActive == active) {
        return;
    }
    // Stored before the callback runs, so a nested state change compares against the new value.
    active = nowActive;
    if (active && onActivate) {
        onActivate();
    } else if (!active && onDeactivate) {
        onDeactivate();
    }
}

}  // namespace roulette

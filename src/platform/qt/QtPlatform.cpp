/*
 * Builds the Qt services once and bundles them into a Platform on request. The services belong to
 * this object, while sockets are made fresh for each caller by a function that reads the TLS
 * setting at that moment.
 */
#include "platform/qt/QtPlatform.h"

#include "platform/FrameTicker.h"
#include "platform/qt/QtDevice.h"
#include "platform/qt/QtHttpTransport.h"
#include "platform/qt/QtLocalMessenger.h"
#include "platform/qt/QtLocalStorage.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtSpeech.h"
#include "platform/qt/QtXmlSocket.h"
#include "utilities/GlobalConfig.h"

#include <QStandardPaths>

namespace roulette {
namespace {

std::string storageDirectoryOf(const QtPlatformOptions& options) {
    if (!options.storageDirectory.empty()) {
        return options.storageDirectory;
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString();
}

}  // namespace

// Members are built in the order the class declares them, so the scheduler exists before the
// FrameTicker that takes it and is destroyed after it.
QtPlatform::QtPlatform(const QtPlatformOptions& options)
    : schedulerService(std::make_unique<QtScheduler>()),
      frames(std::make_unique<FrameTicker>(*schedulerService)),
      http(std::make_unique<QtHttpTransport>(options.caFile)),
      storageService(std::make_unique<QtLocalStorage>(storageDirectoryOf(options))),
      messenger(std::make_unique<QtLocalMessenger>()),
      deviceService(std::make_unique<QtDevice>(options.launchParameters)),
      speech(std::make_unique<QtSpeech>()),
      caFile(options.caFile) {}

// Defaulted here because the header only forward-declares the services, and unique_ptr needs their
// complete types to delete them.
QtPlatform::~QtPlatform() = default;

Platform QtPlatform::platform() {
    return Platform{*schedulerService, *frames, *http, *storageService, *messenger, *deviceService, *speech,
                    // The channel's security as the settings have it when the channel is made.
                    [this] {
                        // Reads `caFile` through `this`, so the function must not be called once
                        // this object is gone.
                        return std::unique_ptr<XmlSocket>(
                            std::make_unique<QtXmlSocket>(XmlSocketSecurity{GlobalConfig::SOCKET_TLS, caFile}));
                    },
                    // The FFmpeg video connection is set by the program that links it.
                    videoConnections};
}

}  // namespace roulette

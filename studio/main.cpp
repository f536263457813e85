#include "app/SignalQuit.h"
#include "app/Studio.h"
#include "app/StudioOptions.h"

#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <iostream>
#include <string>

using roulette::studio::Studio;
using roulette::studio::StudioOptions;

int main(int argc, char* argv[]) {
    // Everything the studio writes (wallet, journal, keys) is for its owner only.
    ::umask(0077);
    // A full table holds a game connection and an HTTPS connection per player: the usual soft
    // limit of 1024 open files would refuse players long before the game server's own limit.
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        (void)::setrlimit(RLIMIT_NOFILE, &files);
    }
    // The camera draws its picture (text too) with Qt GUI; the studio never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("roulette-studio"));
    const StudioOptions options = StudioOptions::parse(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "roulette-studio: %s\n%s", qPrintable(options.error), "Try 'roulette-studio --help'.\n");
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(StudioOptions::usage()), stdout);
        return 0;
    }
    QString error;
    if (!options.addUser.isEmpty()) {
        std::string password;
        std::getline(std::cin, password);
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
        if (!Studio::addUser(options.dataDir, options.addUser, QString::fromStdString(password), options.openingBalance,
                             &error)) {
            std::fprintf(stderr, "roulette-studio: %s\n", qPrintable(error));
            return 1;
        }
        std::fprintf(stdout, "account %s added\n", qPrintable(options.addUser));
        return 0;
    }
    roulette::studio::quitOnTerminationSignals();
    Studio studio(options);
    if (!studio.start(&error)) {
        std::fprintf(stderr, "roulette-studio: %s\n", qPrintable(error));
        return 1;
    }
    std::fprintf(stdout, "%s\n", studio.portsLine().constData());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

/*
 * Turns the program's arguments into a filled-in options struct and holds the help text that
 * describes them. The parser starts from the struct's default values, walks the arguments once
 * from left to right and overwrites a field for each option it meets. Small helpers check numbers
 * against a range and write only accepted ones. The first bad argument ends the walk with a
 * message in the error field, so a caller has to look at that field before it uses the rest.
 * Nothing here prints, exits or touches the disk or the network.
 */
#include "app/StudioOptions.h"

#include "game/RoundPolicy.h"

namespace roulette::studio {

namespace {

// Accepts 0 to 65535 and leaves the target as it was on failure, so a refused port keeps its
// default. 0 has to pass, because it asks for a free port.
bool readPort(const QString& text, int* out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || value > 65535)
        return false;
    *out = value;
    return true;
}

// Both bounds are inclusive. Text that is no number, or a number too big for an int such as
// 3000000000, fails the conversion and is refused instead of wrapping into the range. The target
// is written only on success.
bool readCount(const QString& text, int minimum, int maximum, int* out) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return false;
    *out = value;
    return true;
}

// A count of game channel connections, 1 to 100000.
bool readConnectionLimit(const QString& text, std::optional<int>* out) {
    // The number goes through a plain int because the target is an optional. It stays empty when
    // the text is refused, and empty means the game server's own limit, so no half-read value can
    // pass for a limit that was asked for.
    int count = 0;
    if (!readCount(text, 1, 100000, &count))
        return false;
    *out = count;
    return true;
}

}  // namespace

// Flags are handled first and skip the rest of the loop body; every other option takes the
// argument after it as its value. An option given twice keeps the last value, since each branch
// simply assigns again.
StudioOptions StudioOptions::parse(const QStringList& arguments) {
    StudioOptions options;
    // Starts at 1 because argument 0 is the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString option = arguments.at(i);
        // Help only sets a flag and parsing goes on, so a later bad argument can still set an
        // error beside it.
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            options.help = true;
            continue;
        }
        if (option == QLatin1String("--no-camera")) {
            options.camera = false;
            continue;
        }
        if (option == QLatin1String("--plain-game-channel")) {
            options.gameChannelTls = false;
            continue;
        }
        // From here on a value is required, so this test must come before the index moves on, or
        // the read below would run past the end of the list. The option's name is not checked yet:
        // any last argument beginning with two dashes is reported as lacking its value.
        if (i + 1 >= arguments.size()) {
            options.error = option.startsWith(QLatin1String("--")) ? option + QStringLiteral(" needs a value")
                                                                   : QStringLiteral("unknown argument ") + option;
            return options;
        }
        // Moving the index here consumes the value, so the loop does not see it as an option of
        // its own. It is taken whatever it looks like, even with leading dashes.
        const QString value = arguments.at(++i);
        bool ok = true;
        if (option == QLatin1String("--host")) {
            options.host = value;
            // Text options are stored before they are checked. A refused value therefore stays in
            // the field, and only the error tells that it is unusable.
            ok = !value.isEmpty();
        } else if (option == QLatin1String("--https-port")) {
            ok = readPort(value, &options.httpsPort);
        } else if (option == QLatin1String("--socket-port")) {
            ok = readPort(value, &options.socketPort);
        } else if (option == QLatin1String("--control-port")) {
            ok = readPort(value, &options.controlPort);
        } else if (option == QLatin1String("--rtmp-port")) {
            ok = readPort(value, &options.rtmpPort);
        } else if (option == QLatin1String("--rtmp-publish-port")) {
            ok = readPort(value, &options.rtmpPublishPort);
        } else if (option == QLatin1String("--max-video-connections-per-address")) {
            ok = readCount(value, 1, 100000, &options.videoConnectionsPerAddress);
        } else if (option == QLatin1String("--max-video-connections")) {
            // The range begins at 1, so the default of 0, as many as the machine allows, is
            // reached only by leaving the option out.
            ok = readCount(value, 1, 100000, &options.videoConnections);
        } else if (option == QLatin1String("--nginx")) {
            options.nginx = value;
            ok = !value.isEmpty();
        } else if (option == QLatin1String("--picture-lead-ms")) {
            ok = readCount(value, 0, 10000, &options.pictureLeadMs);
        } else if (option == QLatin1String("--data")) {
            options.dataDir = value;
            ok = !value.isEmpty();
        } else if (option == QLatin1String("--assets")) {
            // An empty value is let through here and for the video host, because empty is already
            // their default and means that the folder is looked up, or that the host is used.
            options.assetsDir = value;
        } else if (option == QLatin1String("--video-host")) {
            options.videoHost = value;
        } else if (option == QLatin1String("--betting-seconds")) {
            // The lower bounds of the three round times come from the round policy, so a change
            // there moves what the command line accepts. The help text states these minimums as
            // plain numbers and has to be changed with them.
            ok = readCount(value, RoundPolicy::kMinBettingSeconds, 3600, &options.bettingSeconds);
        } else if (option == QLatin1String("--spin-seconds")) {
            ok = readCount(value, RoundPolicy::kMinSpinSeconds, 3600, &options.spinSeconds);
        } else if (option == QLatin1String("--pause-seconds")) {
            ok = readCount(value, RoundPolicy::kMinPauseSeconds, 3600, &options.pauseSeconds);
        } else if (option == QLatin1String("--cancel-rate")) {
            options.cancelRate = value.toDouble(&ok);
            // The conversion's own result is kept in the condition, since failed text yields 0,
            // which lies inside the range. Both ends count: 0 cancels no game and 1 cancels all. A
            // not-a-number value fails the comparisons and is refused too.
            ok = ok && options.cancelRate >= 0 && options.cancelRate <= 1;
        } else if (option == QLatin1String("--seed")) {
            // The field is optional, so a seed of 0 is a real seed and differs from giving none.
            options.seed = value.toULongLong(&ok);
        } else if (option == QLatin1String("--second-ms")) {
            // Shortens real time only: with 100, the default betting time of 20 seconds passes in
            // 2 real seconds.
            ok = readCount(value, 1, 1000, &options.secondMs);
        } else if (option == QLatin1String("--max-game-connections")) {
            // The four connection limits are each checked against their own range and not against
            // one another, so a limit per address above the total is accepted here.
            ok = readConnectionLimit(value, &options.maxGameConnections);
        } else if (option == QLatin1String("--max-unsubscribed-game-connections")) {
            ok = readConnectionLimit(value, &options.maxUnsubscribedGameConnections);
        } else if (option == QLatin1String("--max-game-connections-per-address")) {
            ok = readConnectionLimit(value, &options.maxGameConnectionsPerAddress);
        } else if (option == QLatin1String("--max-game-connections-per-prefix")) {
            ok = readConnectionLimit(value, &options.maxGameConnectionsPerPrefix);
        } else if (option == QLatin1String("--free-launches-per-prefix")) {
            ok = readCount(value, 1, 1000000, &options.freeLaunchesPerPrefix);
        } else if (option == QLatin1String("--free-launch-rate")) {
            ok = readCount(value, 1, 100000, &options.freeLaunchRate);
        } else if (option == QLatin1String("--add-user")) {
            options.addUser = value;
            // A name made only of blanks is refused, but the test works on a trimmed copy: blanks
            // around a real name stay in the stored field.
            ok = !value.trimmed().isEmpty();
        } else if (option == QLatin1String("--opening-balance")) {
            options.openingBalance = Money::parse(value.toStdString());
            // The presence test comes first because an amount that cannot be parsed leaves the
            // optional empty, and reading it then would be undefined. An amount of zero is refused
            // as well.
            ok = options.openingBalance && *options.openingBalance > Money();
        } else {
            options.error = QStringLiteral("unknown option ") + option;
            return options;
        }
        // One check serves every branch above, so a new option only has to set the flag to get the
        // same message.
        if (!ok) {
            // Both texts are filled in by one call, so a value that itself contains a marker such
            // as %1 is shown as typed and not replaced again.
            options.error = QStringLiteral("unusable value for %1: %2").arg(option, value);
            return options;
        }
    }
    // Tested after the loop so that the two options may come in either order. Adding a user
    // without an opening balance is fine.
    if (options.openingBalance && options.addUser.isEmpty())
        options.error = QStringLiteral("--opening-balance goes with --add-user");
    return options;
}

// The defaults and ranges in this text are written by hand, not taken from the struct or the
// parser. A changed default, such as the 8443 of the web port, needs the same change here.
QString StudioOptions::usage() {
    return QStringLiteral(
        "Usage: roulette-studio [options]\n"
        "The operator's side of the live roulette table on one machine: the casino web server and site\n"
        "(HTTPS), the game server (XML socket), the wallet (SQLite), a control API (plain HTTP, JSON) and\n"
        "the camera: a live picture and sound of the table in three streams on its own nginx-rtmp server.\n"
        "At start-up it prints one line of JSON with the ports it listens on (rtmp_port 0: no camera), e.g.\n"
        "  {\"https_port\":8443,\"socket_port\":5654,\"control_port\":8444,\"rtmp_port\":1935,"
        "\"data\":\"/path\"}\n"
        "and it stops cleanly on SIGINT or SIGTERM.\n"
        "\n"
        "Options:\n"
        "  --host ADDRESS         address to listen on (default 127.0.0.1, loopback only)\n"
        "  --https-port N         port of the casino web server and site (default 8443; 0 picks a free port)\n"
        "  --socket-port N        port of the game server (default 5654; 0 picks a free port)\n"
        "  --plain-game-channel   serve the game channel as plain TCP instead of TLS (for clients and tools\n"
        "                         that speak only the plain socket; anyone on the path reads and rewrites it)\n"
        "  --control-port N       port of the control API, always on loopback (default 8444; 0 picks a free port)\n"
        "  --rtmp-port N          port the players' video comes from, the camera's RTMP server (nginx),\n"
        "                         always on loopback (default 1935; 0 picks a free port)\n"
        "  --rtmp-publish-port N  port the camera publishes on, on loopback; it serves no player and only\n"
        "                         the camera's own publish with this run's key (default 0: a free port)\n"
        "  --max-video-connections-per-address N\n"
        "                         video connections from one address, 1 to 100000 (default 32); beyond,\n"
        "                         a new one is closed at once\n"
        "  --max-video-connections N\n"
        "                         video connections in all, 1 to 100000 (default and most: what the\n"
        "                         open-files limit lets nginx serve with room kept for the camera)\n"
        "  --no-camera            run without the camera and its RTMP server\n"
        "  --nginx FILE           the nginx binary for the RTMP server (default: nginx on the PATH or in\n"
        "                         /usr/sbin); without nginx or its RTMP or stream module the studio runs\n"
        "                         without camera\n"
        "  --picture-lead-ms N    how long before the number is announced the ball rests in the picture,\n"
        "                         0 to 10000 (default 200: the picture's lag beyond the whole seconds by\n"
        "                         which the client delays the result)\n"
        "  --data DIR             data folder (default ~/.local/share/roulette-studio): wallet.sqlite, the TLS "
        "material\n"
        "                         (ca.pem, ca.key, server.pem, server.key), operator.ini (operator id,\n"
        "                         operator password, terminal id, control token, player id key) and client.ini, the\n"
        "                         client's settings for this studio; secrets are written with mode 0600\n"
        "  --assets DIR           folder of language.xml, style.xml and languages/{en,it,de}.xml (default:\n"
        "                         assets beside the binary, else the folder an install puts them in,\n"
        "                         share/roulette-studio)\n"
        "  --video-host HOST      video server named in the settings document (default: the host)\n"
        "  --betting-seconds S    betting time of a game, at least 11 (default 20)\n"
        "  --spin-seconds S       time from the end of betting to the result, at least 1 (default 5)\n"
        "  --pause-seconds S      pause after a result before the next game, at least 1 (default 4)\n"
        "  --cancel-rate R        share of games cancelled, 0 to 1 (default 0)\n"
        "  --seed N               draw results from a seeded generator (for repeatable runs; default: the\n"
        "                         cryptographically secure generator)\n"
        "  --second-ms N          real milliseconds per protocol second, 1 to 1000 (default 1000; tests\n"
        "                         shorten games with it, the messages still carry seconds)\n"
        "  --max-game-connections N\n"
        "                         game channel connections open at once, 1 to 100000 (default 1000); while\n"
        "                         all are players on the table, new connections are closed as they come\n"
        "                         (raise the open-files limit with it)\n"
        "  --max-unsubscribed-game-connections N\n"
        "                         of them, connections not on the table, 1 to 100000 (default 250); one not\n"
        "                         on the table 5 s after it came is closed, and one that comes while a limit\n"
        "                         is reached pushes out the one that has waited longest for the table\n"
        "  --max-game-connections-per-address N\n"
        "                         game channel connections from one address, 1 to 100000 (default 50)\n"
        "  --max-game-connections-per-prefix N\n"
        "                         game channel connections from one IPv4 /24 or IPv6 /56, 1 to 100000\n"
        "                         (default 200); load tests from loopback addresses raise these three\n"
        "  --free-launches-per-prefix N\n"
        "                         new free-play players a minute from one address prefix (IPv4 /24, IPv6 /56),\n"
        "                         all at once at most, 1 to 1000000 (default 20); beyond, a launch without a\n"
        "                         known player id is answered 429\n"
        "  --free-launch-rate N   new free-play players a second from all addresses, ten seconds' worth at\n"
        "                         once at most, 1 to 100000 (default 5); load tests raise both\n"
        "  --add-user NAME        add a real-play account NAME to the wallet and exit; the password is read\n"
        "                         from the first line of standard input\n"
        "  --opening-balance AMOUNT\n"
        "                         with --add-user: the account starts with AMOUNT (above 0), written to its\n"
        "                         ledger as a deposit; without it the account starts at 0\n"
        "  --help                 show this text and exit\n"
        "\n"
        "The control API asks for the header \"Authorization: Bearer <CONTROL_TOKEN>\" from operator.ini.\n");
}

}  // namespace roulette::studio

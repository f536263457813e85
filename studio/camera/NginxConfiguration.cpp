#include "camera/NginxConfiguration.h"

#include <sys/resource.h>

#include <algorithm>

namespace roulette::studio {

namespace {

// The most descriptors nginx takes for connections: each costs it about half a kilobyte even
// unused, and no camera of one table has more viewers on one machine.
constexpr rlim_t kMostFiles = 16384;
// Descriptors nginx keeps for itself: its logs, the listening socket, the gate's requests.
constexpr rlim_t kOwnFiles = 32;
// A connection that has not finished its handshake by then is closed, and so is one that
// does not take what is sent to it for as long.
constexpr int kTimeoutSeconds = 10;

// How many files nginx may open: as many as the machine lets a process have (nginx raises its
// own limit to the hard limit), within kMostFiles.
rlim_t fileBudget() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    return std::clamp<rlim_t>(limit.rlim_max, 2 * kOwnFiles, kMostFiles);
}

}  // namespace

QString NginxConfiguration::text(const Values& values) {
    const rlim_t files = fileBudget();
    return QStringLiteral(
               "# Written by roulette-studio at every start; nginx runs as its child.\n"
               "load_module %1;\n"
               "daemon off;\n"
               "master_process off;\n"
               "worker_processes 1;\n"
               "worker_rlimit_nofile %5;\n"
               "pid %2/nginx.pid;\n"
               "error_log %2/error.log %9;\n"
               "events {\n"
               "    worker_connections %6;\n"
               "}\n"
               "rtmp {\n"
               "    access_log off;\n"
               "    timeout %7s;\n"
               "    server {\n"
               "        listen 127.0.0.1:%3;\n"
               "        chunk_size 4096;\n"
               "        notify_method post;\n"
               "        application %4 {\n"
               "            live on;\n"
               "            idle_streams off;\n"
               "            play_restart on;\n"
               "            wait_key on;\n"
               "            wait_video on;\n"
               "            meta copy;\n"
               "            drop_idle_publisher 5s;\n"
               "            allow publish 127.0.0.1;\n"
               "            deny publish all;\n"
               "            allow play all;\n"
               "%8"
               "        }\n"
               "    }\n"
               "}\n")
        .arg(values.module, values.folder)
        .arg(values.port)
        .arg(values.application)
        .arg(files)
        .arg(files - kOwnFiles)
        .arg(kTimeoutSeconds)
        .arg(values.publishGate.isEmpty() ? QString()
                                          : QStringLiteral("            on_publish %1;\n").arg(values.publishGate))
        .arg(values.logLevel);
}

}  // namespace roulette::studio

#include "camera/NginxConfiguration.h"

namespace roulette::studio {

namespace {

// A connection that has not finished its handshake by then is closed, and so is one that
// does not take what is sent to it for as long.
constexpr int kTimeoutSeconds = 10;
// Connections the kernel holds for the viewers' port until nginx takes them (what Linux allows
// by default), and nginx takes all that wait at once: viewers who all come back after a restart
// are let in, or refused, at once instead of after the kernel's next tries.
constexpr int kBacklog = 4096;

}  // namespace

QString NginxConfiguration::text(const Values& values) {
    return QStringLiteral(
               "# Written by roulette-studio at every start; nginx runs as its child.\n"
               "load_module %1;\n"
               "load_module %2;\n"
               "daemon off;\n"
               "master_process off;\n"
               "worker_processes 1;\n"
               "worker_rlimit_nofile %3;\n"
               "pid %4/nginx.pid;\n"
               "error_log %4/error.log %5;\n"
               "events {\n"
               "    worker_connections %6;\n"
               "    multi_accept on;\n"
               "}\n"
               "stream {\n"
               "    limit_conn_zone $binary_remote_addr zone=viewer_address:1m;\n"
               "    limit_conn_zone $server_port zone=viewers:64k;\n"
               "    limit_conn_log_level info;\n"
               "    server {\n"
               "        listen 127.0.0.1:%7 backlog=%13;\n"
               "        limit_conn viewer_address %8;\n"
               "        limit_conn viewers %9;\n"
               "        proxy_connect_timeout %10s;\n"
               "        proxy_bind %11;\n"
               "        proxy_pass 127.0.0.1:%12;\n"
               "    }\n"
               "}\n")
               .arg(values.rtmpModule, values.streamModule)
               .arg(values.budget.files)
               .arg(values.folder, values.logLevel)
               .arg(values.budget.workerConnections)
               .arg(values.viewerPort)
               .arg(values.viewersPerAddress)
               .arg(values.budget.viewers)
               .arg(kTimeoutSeconds)
               .arg(QString::fromLatin1(kViewerRelayAddress))
               .arg(values.publishPort)
               .arg(kBacklog) +
           QStringLiteral(
               "rtmp {\n"
               "    access_log off;\n"
               "    timeout %1s;\n"
               "    server {\n"
               "        listen 127.0.0.1:%2;\n"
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
               "            allow play %3;\n"
               "            deny play all;\n"
               "%5"
               "        }\n"
               "    }\n"
               "}\n")
               .arg(kTimeoutSeconds)
               .arg(values.publishPort)
               .arg(QString::fromLatin1(kViewerRelayAddress), values.application)
               .arg(values.publishGate.isEmpty()
                        ? QString()
                        : QStringLiteral("            on_publish %1;\n").arg(values.publishGate));
}

}  // namespace roulette::studio

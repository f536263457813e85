#pragma once

#include <sys/resource.h>

namespace roulette::studio {

// How many connections the studio's nginx takes, and how many of them viewers may hold, for the
// open-files limit of this machine. A viewer costs three connections of the one nginx process:
// its own to the viewers' port, nginx's to the RTMP listener behind it, and the RTMP listener's
// end of that one. What is left after the viewers' share is the camera's room: its streams,
// their publish checks and reconnections, the listening sockets and the connection a refused
// viewer holds for a moment. So viewers, however many come, never take the camera's room.
struct NginxConnectionBudget {
    static constexpr int kPerViewer = 3;
    static constexpr int kCameraRoom = 64;

    rlim_t files = 0;           // worker_rlimit_nofile
    int workerConnections = 0;  // worker_connections
    int viewers = 0;            // the viewers' total on the viewers' port

    // For a process whose open-files hard limit is `hardLimit`; `viewersWanted` (when above 0)
    // lowers the viewers' total, never raises it.
    [[nodiscard]] static NginxConnectionBudget forFileLimit(rlim_t hardLimit, int viewersWanted = 0);
    // For this process's limit (nginx, its child, inherits it).
    [[nodiscard]] static NginxConnectionBudget ofThisProcess(int viewersWanted = 0);
};

}  // namespace roulette::studio

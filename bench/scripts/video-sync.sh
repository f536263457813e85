#!/usr/bin/env bash
# The result against the picture: over BENCH_GAMES games (default 10; 50 for the long form) a
# headless client with a bot plays the camera's table straight from nginx-rtmp and, at the same
# time on a second studio, through a loopback proxy that holds the video back 300 ms. For each
# game, the stream time on screen when the result is shown less the studio's timestamp of the
# ball at rest; and the client's live lag (its buffer) at every check.
source "$BENCH_ROOT/bench/video/common.bash"

games=${BENCH_GAMES:-10}
delay_ms=${BENCH_VIDEO_DELAY_MS:-300}
load_start=$(load_average)

start_studio direct "${SHORT_GAMES[@]}"
start_client direct "$games" "$BOT_PLAN" --headless
# shellcheck disable=SC2034 # the observation files are read by name in row
direct_pid=$CLIENT_PID direct_observe=$OBSERVE direct_data=$STUDIO_DATA direct_control=$CONTROL_PORT
start_studio_behind_proxy delayed "--delay-ms $delay_ms" "${SHORT_GAMES[@]}"
start_client delayed "$games" "$BOT_PLAN" --headless
# shellcheck disable=SC2034
delayed_pid=$CLIENT_PID delayed_observe=$OBSERVE

limit=$((games * 30 + 120))
wait_for "$direct_pid" "$limit" || { echo "the direct client did not end its games" >&2; exit 1; }
wait_for "$delayed_pid" "$limit" || { echo "the delayed client did not end its games" >&2; exit 1; }
control /camera >"$VIDEO_WORK/delayed.camera"
STUDIO_DATA=$direct_data CONTROL_PORT=$direct_control control /camera >"$VIDEO_WORK/direct.camera"
load_end=$(load_average)

# row NAME LABEL: the table rows of one client (its observation file is ${NAME}_observe).
row() {
    local name=$1 label=$2
    local observe_var="${name}_observe"
    sync_errors "${!observe_var}" "$VIDEO_WORK/$name.camera" | cut -d' ' -f2 >"$VIDEO_WORK/$name.sync"
    lag_readings "${!observe_var}" >"$VIDEO_WORK/$name.lag"
    local med min max n lmed lmin lmax ln worst
    read -r med min max n < <(stats <"$VIDEO_WORK/$name.sync")
    read -r lmed lmin lmax ln < <(stats <"$VIDEO_WORK/$name.lag")
    worst=$(awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {print m + 0}' "$VIDEO_WORK/$name.sync")
    local sync_ok lag_ok
    sync_ok=$(awk -v m="$med" -v w="$worst" 'BEGIN {print (m >= -200 && m <= 200 && w <= 500) ? "yes" : "no"}')
    lag_ok=$(awk -v m="$lmed" -v x="$lmax" 'BEGIN {print (m >= 0.7 && m <= 1.3 && x <= 3) ? "yes" : "no"}')
    echo "| $label: sync error (ms; $min to $max) | $med | $n | median within ±200, never past 500 | $sync_ok |"
    echo "| $label: live lag (s; $lmin to $lmax) | $lmed | $ln | 1 ± 0.3, never above 3 | $lag_ok |"
}

{
    cat <<MD
## Video: result against picture

A headless client with a bot plays $games short games on a studio with its camera, straight from
nginx-rtmp, and another one at the same time on a second studio through a loopback proxy that
holds the video back $delay_ms ms (load average $load_start at the start, $load_end at the end).

| figure | median | runs | target | met |
| --- | --- | --- | --- | --- |
MD
    row direct "straight"
    row delayed "video $delay_ms ms late"
    cat <<MD

The sync error is the stream time of the picture on screen when the result is shown less the
studio's timestamp of the ball coming to rest, one per game: below zero the player reads the
number before the ball has stopped in the picture. The live lag is the buffer the client reads at
each check once its video has loaded (the video's \`delay\` is its whole seconds). The long form is
\`BENCH_GAMES=50\`.
MD
} >"$BENCH_OUT/video-sync.md"
cat "$BENCH_OUT/video-sync.md"

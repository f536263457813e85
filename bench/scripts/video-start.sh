#!/usr/bin/env bash
# First frame and decoding cost of the high stream, the client against ffplay on the same
# stream in the same run, both in windows under Xvfb. BENCH_START_RUNS runs (default 3).
source "$BENCH_ROOT/bench/video/common.bash"
command -v ffplay >/dev/null || { echo "ffplay is needed" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is needed" >&2; exit 1; }

runs=${BENCH_START_RUNS:-3}
window=${BENCH_CPU_SECONDS:-20}
load_start=$(load_average)
start_xvfb
start_studio start
camera=$(control /camera)
high=$(jq -r '.streams | max_by(.width) | .name' <<<"$camera")
url="$(jq -r .rtmp <<<"$camera")/$high"
ticks=$(getconf CLK_TCK)

# first_at FILE PATTERN: the time of the first line matching PATTERN, waiting up to 20 s.
first_at() {
    local at=""
    for _ in $(seq 2000); do
        at=$(grep -m1 -E "$2" "$1" 2>/dev/null | cut -d' ' -f1 || true)
        [ -n "$at" ] && break
        sleep 0.01
    done
    echo "$at"
}

: >"$VIDEO_WORK/first.client" && : >"$VIDEO_WORK/first.ffplay" && : >"$VIDEO_WORK/cpu.ratio"
for run in $(seq "$runs"); do
    dir="$VIDEO_WORK/run$run"
    mkdir -p "$dir"
    fifo="$dir/trace.fifo"
    mkfifo "$fifo"
    # Only the video's lines of the trace are kept, each stamped as it arrives.
    stamp "$dir/client.stamps" '^\[VIDEO\]' <"$fifo" &
    VIDEO_PIDS+=($!)
    QT_QPA_PLATFORM=xcb "$CLIENT_BIN" --config "$STUDIO_DATA/client.ini" --storage "$dir/storage" --play free \
        --trace "$fifo" >/dev/null 2>&1 &
    client=$!
    VIDEO_PIDS+=("$client")
    # ffplay starts as the client asks for the stream, so both wait for the same key frame.
    connecting=$(first_at "$dir/client.stamps" 'CONNECTING TO MAIN HUB')
    ffplay_start=$EPOCHREALTIME
    ffplay -fflags nobuffer -flags low_delay -an -loglevel info -vf showinfo "$url" 2>&1 |
        stamp "$dir/ffplay.stamps" 'showinfo.* n: *0 ' &
    ffplay_pid=$(pgrep -n -x ffplay || true)
    for _ in $(seq 100); do
        [ -n "$ffplay_pid" ] && break
        sleep 0.01
        ffplay_pid=$(pgrep -n -P $$ -x ffplay || pgrep -n -x ffplay || true)
    done
    VIDEO_PIDS+=("$ffplay_pid")
    # The client shows its first picture as its buffer is full.
    client_first=$(first_at "$dir/client.stamps" 'NetStream\.Buffer\.Full')
    ffplay_first=$(first_at "$dir/ffplay.stamps" 'showinfo')
    if [ -z "$connecting" ] || [ -z "$client_first" ] || [ -z "$ffplay_first" ]; then
        echo "run $run: no first frame (client ${client_first:-none}, ffplay ${ffplay_first:-none})" >&2
        exit 1
    fi
    awk -v a="$connecting" -v b="$client_first" 'BEGIN {printf "%.0f\n", (b - a) * 1000}' >>"$VIDEO_WORK/first.client"
    awk -v a="$ffplay_start" -v b="$ffplay_first" 'BEGIN {printf "%.0f\n", (b - a) * 1000}' >>"$VIDEO_WORK/first.ffplay"
    # CPU over the window, once both play steadily.
    sleep 3
    c0=$(cpu_ticks "$client") f0=$(cpu_ticks "$ffplay_pid")
    sleep "$window"
    c1=$(cpu_ticks "$client") f1=$(cpu_ticks "$ffplay_pid")
    echo "$(( (c1 - c0) * 100 / ticks / window )) $(( (f1 - f0) * 100 / ticks / window ))" >>"$VIDEO_WORK/cpu.share"
    awk -v c=$((c1 - c0)) -v f=$((f1 - f0)) 'BEGIN {printf "%.2f\n", c / f}' >>"$VIDEO_WORK/cpu.ratio"
    kill "$client" "$ffplay_pid" 2>/dev/null || true
    wait "$client" 2>/dev/null || true
done
load_end=$(load_average)

read -r cf_med _ cf_max cf_n < <(stats <"$VIDEO_WORK/first.client")
read -r ff_med _ _ _ < <(stats <"$VIDEO_WORK/first.ffplay")
read -r ratio_med _ _ ratio_n < <(stats <"$VIDEO_WORK/cpu.ratio")
client_cpu=$(cut -d' ' -f1 "$VIDEO_WORK/cpu.share" | median)
ffplay_cpu=$(cut -d' ' -f2 "$VIDEO_WORK/cpu.share" | median)

cat >"$BENCH_OUT/video-start.md" <<MD
## Video: first frame and decoding cost

The client (in a window, free play, nobody betting) and \`ffplay -fflags nobuffer -flags
low_delay\` play the camera's high stream ($high) from the studio's nginx-rtmp side by side under
Xvfb, $runs runs (load average $load_start at the start, $load_end at the end).

| figure | median | runs | target | met |
| --- | --- | --- | --- | --- |
| client: \`connectToMainHub\` to first frame (ms, slowest $cf_max) | $cf_med | $cf_n | ≤ ffplay | $(met "$cf_med" le "$ff_med") |
| ffplay: process start to first frame (ms) | $ff_med | $cf_n | — | — |
| CPU of the client over ffplay's, ${window} s of play | $ratio_med | $ratio_n | ≤ 1.2 | $(met "$ratio_med" le 1.2) |
| CPU share, client / ffplay (% of one core) | $client_cpu / $ffplay_cpu | $ratio_n | — | — |

ffplay's first frame is its \`showinfo\` line of frame 0, stamped as it arrives, against the
moment it was started; ffplay is started when the client's trace says it connects to the main
hub, so both wait for the same key frame. The client's is its trace line "NetStream.Buffer.Full",
raised as it puts the first picture on screen, against its line of the connection to the main hub.
The first frame is what a player waits for before seeing the table; the CPU share is the battery
the picture costs while the table plays (the client's includes the game screen around it).
MD
cat "$BENCH_OUT/video-start.md"

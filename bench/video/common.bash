# Shared by the video benchmark scripts (bench/scripts/video-*.sh, lag-run.sh): a studio with
# its camera on free loopback ports, an optional delay proxy in front of its RTMP server, the
# headless client with a bot, and small statistics. Sourced, never run; needs BENCH_BUILD and
# BENCH_OUT. Every process started here is stopped by `video_cleanup` (an EXIT trap), which
# also removes the run's scratch folder.

set -euo pipefail

: "${BENCH_BUILD:?BENCH_BUILD must name the release build folder}"
: "${BENCH_OUT:?BENCH_OUT must name a folder for results}"
STUDIO_BIN="$BENCH_BUILD/studio/roulette-studio"
# BENCH_CLIENT puts another build of the client beside the same studio (a before-and-after).
CLIENT_BIN=${BENCH_CLIENT:-"$BENCH_BUILD/src/roulette-mobile"}
PROXY_BIN="$BENCH_BUILD/bench/delay-proxy"
for needed in "$STUDIO_BIN" "$CLIENT_BIN" "$PROXY_BIN"; do
    [ -x "$needed" ] || { echo "missing $needed (build with -DROULETTE_BENCH=ON)" >&2; exit 1; }
done
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 1; }

VIDEO_PIDS=()
VIDEO_WORK=$(mktemp -d "$BENCH_OUT/video.XXXXXX")

video_cleanup() {
    local pid
    for pid in "${VIDEO_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${VIDEO_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    VIDEO_PIDS=()
    # The studios' folders hold their operator secrets and TLS keys: kept only when asked for
    # (BENCH_KEEP=1, to look into a run).
    [ "${BENCH_KEEP:-0}" = 1 ] || rm -rf "$VIDEO_WORK"
}
trap video_cleanup EXIT

# A loopback port nobody listens on now.
free_port() {
    local port
    while true; do
        port=$((20000 + RANDOM % 40000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
}

# start_studio NAME [STUDIO OPTION...]: a studio in $VIDEO_WORK/NAME; sets STUDIO_DATA,
# STUDIO_PID, CONTROL_PORT and RTMP_PORT.
start_studio() {
    local name=$1
    shift
    STUDIO_DATA="$VIDEO_WORK/$name"
    mkdir -p "$STUDIO_DATA"
    local out="$STUDIO_DATA/studio.out"
    local rtmp=(--rtmp-port 0)
    case " $* " in *" --rtmp-port "*) rtmp=() ;; esac
    "$STUDIO_BIN" --data "$STUDIO_DATA" --https-port 0 --socket-port 0 --control-port 0 "${rtmp[@]}" "$@" >"$out" 2>"$STUDIO_DATA/studio.err" &
    STUDIO_PID=$!
    VIDEO_PIDS+=("$STUDIO_PID")
    for _ in $(seq 200); do
        grep -q '"https_port"' "$out" && break
        kill -0 "$STUDIO_PID" 2>/dev/null || { echo "roulette-studio did not start" >&2; cat "$STUDIO_DATA/studio.err" >&2; return 1; }
        sleep 0.05
    done
    CONTROL_PORT=$(jq -r .control_port "$out")
    RTMP_PORT=$(jq -r .rtmp_port "$out")
    [ "$RTMP_PORT" != 0 ] || { echo "the studio started no camera" >&2; return 1; }
    # The token goes to curl in a header file, never on a command line.
    local token
    token=$(sed -n 's/^CONTROL_TOKEN=//p' "$STUDIO_DATA/operator.ini")
    (umask 077 && printf 'Authorization: Bearer %s\n' "$token" >"$STUDIO_DATA/control.header")
}

# control PATH: the studio's control API answer (JSON).
control() {
    curl -sf -H @"$STUDIO_DATA/control.header" "http://127.0.0.1:$CONTROL_PORT$1"
}

# start_proxy TARGET_PORT [PROXY OPTION...]: a delay proxy in front of TARGET_PORT; sets PROXY_PORT.
start_proxy() {
    local target=$1
    shift
    local out="$VIDEO_WORK/proxy.$target.out"
    "$PROXY_BIN" --target "$target" "$@" >"$out" &
    VIDEO_PIDS+=($!)
    for _ in $(seq 100); do
        [ -s "$out" ] && break
        sleep 0.02
    done
    PROXY_PORT=$(head -1 "$out")
}

# start_studio_behind_proxy NAME "PROXY OPTIONS" [STUDIO OPTION...]: a studio whose settings
# document sends the client's video through a delay proxy.
start_studio_behind_proxy() {
    local name=$1 proxy_options=$2
    shift 2
    local rtmp
    rtmp=$(free_port)
    # shellcheck disable=SC2086
    start_proxy "$rtmp" $proxy_options
    start_studio "$name" --rtmp-port "$rtmp" --video-host "127.0.0.1:$PROXY_PORT" "$@"
}

# start_client NAME GAMES PLAN [CLIENT OPTION...]: the client on the current studio in
# $VIDEO_WORK/NAME with an observation file (no trace: it names the player's session); sets
# CLIENT_PID and OBSERVE.
start_client() {
    local name=$1 games=$2 plan=$3
    shift 3
    local dir="$VIDEO_WORK/$name"
    mkdir -p "$dir"
    printf '%s\n' "$plan" >"$dir/plan.txt"
    OBSERVE="$dir/observe.jsonl"
    "$CLIENT_BIN" --config "$STUDIO_DATA/client.ini" --storage "$dir/storage" --play free --bot "$dir/plan.txt" \
        --games "$games" --observe "$OBSERVE" "$@" >"$dir/client.out" 2>"$dir/client.err" &
    CLIENT_PID=$!
    VIDEO_PIDS+=("$CLIENT_PID")
}

# wait_for PID SECONDS: true when PID ended within SECONDS.
wait_for() {
    local pid=$1 seconds=$2
    local end=$((SECONDS + seconds))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.5
    done
}

# Short games whose pause still outlasts the client's settling after a result (a lag of 1 s,
# then 2.5 s): 12 s a game.
SHORT_GAMES=(--second-ms 500 --betting-seconds 11 --spin-seconds 1 --pause-seconds 12)
BOT_PLAN=$'chip 5\ntap bs20\ntap bs35'

# games_ended OBSERVE: how many games the client ended so far.
games_ended() {
    if [ -f "$1" ]; then
        grep -c '"event":"game_end"' "$1" || true
    else
        echo 0
    fi
}

# Resident memory of PID in kB.
rss_kb() {
    awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0
}

# CPU time of PID and its threads in clock ticks (user + system).
cpu_ticks() {
    awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0
}

# Numbers on standard input, one a line: "median min max count", with at most two decimals.
stats() {
    sort -g | awk '{v[NR] = $1} END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.4g %.4g %.4g %d\n", m, v[1], v[NR], NR }'
}

# Numbers on standard input: their median.
median() {
    stats | cut -d' ' -f1
}

# The load average now (1, 5 and 15 minutes).
load_average() {
    cut -d' ' -f1-3 /proc/loadavg
}

# met VALUE OP TARGET: "yes" or "no" (OP: le, ge, lt).
met() {
    awk -v v="$1" -v t="$3" -v op="$2" 'BEGIN {
        ok = (op == "le") ? v <= t : (op == "ge") ? v >= t : v < t
        print ok ? "yes" : "no" }'
}

# Per game, the picture's sync error at the result: the stream time on screen when the client
# showed the result less the studio's timestamp of the ball at rest, in ms; "game error" lines.
sync_errors() {
    local observe=$1 camera=$2
    jq -r 'select(.event == "result" and has("shown_ms") and has("game")) | "\(.game) \(.shown_ms)"' "$observe" |
        awk 'NR == FNR {rest[$1] = $2; next} ($1 in rest) && !seen[$1]++ {print $1, $2 - rest[$1]}' \
            <(jq -r '.rest_frames[] | "\(.game_number) \(.timestamp_ms)"' "$camera") -
}

# start_xvfb: an X server of its own for windows under test; sets DISPLAY.
start_xvfb() {
    local out="$VIDEO_WORK/xvfb.display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" 2>/dev/null &
    VIDEO_PIDS+=($!)
    for _ in $(seq 100); do
        [ -s "$out" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -1 "$out")"
}

# stamp FILE PATTERN: writes each line of standard input that matches PATTERN to FILE behind
# the wall-clock time it arrived (seconds since 1970, to the microsecond).
stamp() {
    local file=$1 pattern=$2 line
    while IFS= read -r line; do
        [[ $line =~ $pattern ]] && printf '%s %s\n' "$EPOCHREALTIME" "$line" >>"$file"
    done
}

# lag_readings OBSERVE: the buffer the client read at each check once its video had loaded
# (seconds), one a line.
lag_readings() {
    jq -r '(select(.event == "video" and .status == "VideoLoaded") | "loaded"),
           (select(.event == "video_stats") | .buffer)' "$1" | awk '$1 == "loaded" {on = 1; next} on'
}

#!/usr/bin/env bash
# Start-up latency: roulette-mobile, headless, in free play against a roulette-studio on
# loopback, from the moment the process is started to the screen laid out (the observation's
# "laid_out" line) and to the screen filled (its balance and recent results shown, the
# "filled" line), with no injected latency, with 100 ms on every HTTPS request and every TLS
# handshake, and with 100 ms on the requests alone (the difference to both counts the waits
# for a handshake on the critical path). The studio's control API injects the latency and
# counts the handshakes.
#
# Environment: BENCH_BUILD (release build folder), BENCH_OUT (results folder), BENCH_ROOT
# (the repository); BENCH_STARTUP_RUNS runs per condition (default 7); BENCH_STARTUP_CLIENT
# another roulette-mobile to time against the same studio (a build before a change).
set -euo pipefail

: "${BENCH_BUILD:?}" "${BENCH_OUT:?}" "${BENCH_ROOT:?}"
RUNS=${BENCH_STARTUP_RUNS:-7}
LATENCY_MS=100
TARGET_MS=$((6 * LATENCY_MS + 150))
STUDIO="$BENCH_BUILD/studio/roulette-studio"
CLIENT=${BENCH_STARTUP_CLIENT:-$BENCH_BUILD/src/roulette-mobile}
SECTION="$BENCH_OUT/startup.md"

for program in "$STUDIO" "$CLIENT"; do
    [ -x "$program" ] || { echo "startup: $program is missing" >&2; exit 1; }
done

WORK=$(mktemp -d)
chmod 700 "$WORK"
studio_pid=
cleanup() {
    [ -n "$studio_pid" ] && kill "$studio_pid" 2>/dev/null && wait "$studio_pid" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# No camera: the video connects after the screen is laid out and would only add load.
"$STUDIO" --data "$WORK/studio" --https-port 0 --socket-port 0 --control-port 0 --no-camera \
    >"$WORK/studio.out" 2>"$WORK/studio.err" &
studio_pid=$!
for _ in $(seq 100); do
    grep -q '"control_port"' "$WORK/studio.out" && break
    kill -0 "$studio_pid" 2>/dev/null || { echo "startup: the studio did not start" >&2; exit 1; }
    sleep 0.1
done
control_port=$(sed -nE 's/.*"control_port":([0-9]+).*/\1/p' "$WORK/studio.out")
[ -n "$control_port" ] || { echo "startup: the studio did not report its ports" >&2; exit 1; }

# The control token goes to curl in a file of its own, never on a command line.
(umask 077 && printf 'Authorization: Bearer %s\n' \
    "$(sed -n 's/^CONTROL_TOKEN=//p' "$WORK/studio/operator.ini")" >"$WORK/control.header")
control() {  # METHOD PATH [JSON]
    curl -sf -H @"$WORK/control.header" -H 'Content-Type: application/json' -X "$1" \
        ${3:+--data "$3"} "http://127.0.0.1:$control_port$2"
}
handshakes() {
    control GET /tls | sed -nE 's/.*"handshakes":([0-9]+).*/\1/p'
}

# One start-up; prints "laid_out_ms filled_ms handshakes max_rss_kb cpu_ms". The observation
# goes through a FIFO, so each line is timed as the client writes it.
run_once() {
    local fifo="$WORK/observe.fifo" storage="$WORK/storage.$1" before after
    rm -f "$fifo"
    mkfifo -m 600 "$fifo"
    before=$(handshakes)
    local start=$EPOCHREALTIME
    /usr/bin/time -v -o "$WORK/time.txt" "$CLIENT" --headless --config "$WORK/studio/client.ini" \
        --storage "$storage" --play free --observe "$fifo" --screenshot "$WORK/screen.png" \
        >"$WORK/client.out" 2>&1 &
    local client=$! laid="" filled="" line now
    while IFS= read -r line; do
        now=$EPOCHREALTIME
        case $line in
            *'"event":"laid_out"'*) laid=$now ;;
            *'"event":"filled"'*) filled=$now ;;
        esac
    done <"$fifo"
    if ! wait "$client" || [ -z "$laid" ] || [ -z "$filled" ]; then
        echo "startup: the client did not reach the filled screen" >&2
        tail -5 "$WORK/client.out" >&2
        return 1
    fi
    after=$(handshakes)
    local rss cpu
    rss=$(sed -nE 's/.*Maximum resident set size \(kbytes\): ([0-9]+)/\1/p' "$WORK/time.txt")
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%d", s * 1000 }' "$WORK/time.txt")
    awk -v s="$start" -v l="$laid" -v f="$filled" -v h=$((after - before)) -v r="$rss" -v c="$cpu" \
        'BEGIN { printf "%d %d %d %d %d\n", (l - s) * 1000, (f - s) * 1000, h, r, c }'
    rm -rf "$storage"
}

# runs CONDITION REQUEST_MS HANDSHAKE_MS: RUNS start-ups, one line each, into $WORK/CONDITION.
runs() {
    control POST /latency "{\"request_ms\":$2,\"handshake_ms\":$3}" >/dev/null
    : >"$WORK/$1"
    for i in $(seq "$RUNS"); do
        run_once "$i" >>"$WORK/$1"
    done
    control DELETE /latency >/dev/null
}

# median FILE COLUMN
median() {
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# One warm-up start-up, not counted: the first start of a fresh build pays for the disk cache.
control DELETE /latency >/dev/null
run_once warmup >/dev/null

# The conditions interleave run by run would be fairer to a changing load; one after the other
# keeps each condition's connections and caches alike. Either way the medians are quoted.
runs none 0 0
runs both "$LATENCY_MS" "$LATENCY_MS"
runs requests "$LATENCY_MS" 0

met() { [ "$1" -le "$2" ] && echo met || echo missed; }
laid_none=$(median "$WORK/none" 1)
filled_none=$(median "$WORK/none" 2)
laid_both=$(median "$WORK/both" 1)
filled_both=$(median "$WORK/both" 2)
laid_req=$(median "$WORK/requests" 1)
filled_req=$(median "$WORK/requests" 2)
shakes=$(median "$WORK/both" 3)
rss=$(median "$WORK/none" 4)
cpu=$(median "$WORK/none" 5)
# ratio A B: (A - B) / latency, one decimal. Each round of requests adds the request latency
# once (requests alone against none); each wait for a handshake, the handshake latency (both
# against requests alone).
ratio() { awk -v a="$1" -v b="$2" -v l="$LATENCY_MS" 'BEGIN { printf "%.1f", (a - b) / l }'; }
critical_laid=$(ratio "$laid_both" "$laid_req")
critical_filled=$(ratio "$filled_both" "$filled_req")
laid_rounds=$(ratio "$laid_req" "$laid_none")
filled_rounds=$(ratio "$filled_req" "$filled_none")

{
    echo "## Start-up latency"
    echo
    echo "\`roulette-mobile --headless --play free --observe FIFO\` against a studio on loopback (no camera),"
    echo "timed from the launch of the process to its \"laid_out\" and \"filled\" observation lines, $RUNS runs"
    echo "per condition after one warm-up; latency injected by the studio's control API (\`POST /latency\`)."
    echo
    echo "| figure | median | runs | target | met |"
    echo "|---|---|---|---|---|"
    echo "| laid out, no injected latency | $laid_none ms | $RUNS | | |"
    echo "| filled, no injected latency | $filled_none ms | $RUNS | | |"
    echo "| laid out, $LATENCY_MS ms on every request and handshake | $laid_both ms | $RUNS | $TARGET_MS ms | $(met "$laid_both" "$TARGET_MS") |"
    echo "| filled, $LATENCY_MS ms on every request and handshake | $filled_both ms | $RUNS | $TARGET_MS ms | $(met "$filled_both" "$TARGET_MS") |"
    echo "| laid out, $LATENCY_MS ms on every request alone | $laid_req ms | $RUNS | | |"
    echo "| filled, $LATENCY_MS ms on every request alone | $filled_req ms | $RUNS | | |"
    echo "| TLS handshakes per start-up (to the filled screen) | $shakes | $RUNS | | |"
    echo "| request rounds on the critical path, laid out / filled | $laid_rounds / $filled_rounds | $RUNS | | |"
    echo "| waits for a handshake on the critical path, laid out / filled | $critical_laid / $critical_filled | $RUNS | | |"
    echo "| CPU time of a start-up to the screenshot, no latency | $cpu ms | $RUNS | | |"
    echo "| peak memory (max RSS), no latency | $((rss / 1024)) MiB | $RUNS | | |"
    echo
    echo "A player on a network $LATENCY_MS ms away waits ${laid_both} ms for the game screen and ${filled_both} ms until"
    echo "it shows the balance and the recent results; of that, about ${laid_none} ms is the client's own work"
    echo "(loading, building the screen) and the rest is round trips: the request rounds are (requests alone − none)"
    echo "/ $LATENCY_MS ms, the waits for a handshake (both − requests alone) / $LATENCY_MS ms; a fraction means the"
    echo "client's own work overlapped a wait."
    for pair in "laid-out screen:$laid_both" "filled screen:$filled_both"; do
        if [ "$(met "${pair#*:}" "$TARGET_MS")" = missed ]; then
            echo "The ${pair%%:*} misses $TARGET_MS ms by $((${pair#*:} - TARGET_MS)) ms, with $laid_none ms of the client's own"
            echo "work against the 150 ms the target allows (load average $(cut -d' ' -f1 /proc/loadavg) now); the next steps are in"
            echo "bench/NOTES.md (start-up)."
        fi
    done
} >"$SECTION"
cat "$SECTION"

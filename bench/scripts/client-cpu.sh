#!/usr/bin/env bash
# The client's CPU through whole games in a real window: roulette-studio on free loopback ports,
# Xvfb on a free display, and roulette-mobile (free play, a bot placing a few chips each game)
# timed by /usr/bin/time -v, with the studio's camera (video) and without it (--no-camera).
# Writes its section to $BENCH_OUT/client-cpu.md. BENCH_GAMES games per run (default 2),
# BENCH_RUNS runs per case (default 3).
set -euo pipefail
: "${BENCH_BUILD:?}" "${BENCH_OUT:?}" "${BENCH_ROOT:?}"
GAMES=${BENCH_GAMES:-2}
RUNS=${BENCH_RUNS:-3}
STUDIO="$BENCH_BUILD/studio/roulette-studio"
CLIENT="$BENCH_BUILD/src/roulette-mobile"
WORK="$BENCH_OUT/client-cpu"
SECTION="$BENCH_OUT/client-cpu.md"

rm -rf "$WORK"
mkdir -p "$WORK"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
for tool in "$STUDIO" "$CLIENT" /usr/bin/time Xvfb; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the descriptor it is given.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1024x1280x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
exec 3>&-
display=$(head -n1 "$WORK/display")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"

# studio NAME [OPTION...]: a studio on free ports; prints its data folder once it listens.
studio() {
    local name=$1
    shift
    "$STUDIO" --data "$WORK/$name" --https-port 0 --socket-port 0 --control-port 0 --rtmp-port 0 \
        --betting-seconds 11 --spin-seconds 2 --pause-seconds 3 "$@" >"$WORK/$name.out" 2>&1 &
    pids+=($!)
    for _ in $(seq 200); do
        grep -q '"https_port"' "$WORK/$name.out" && break
        sleep 0.1
    done
    grep -q '"https_port"' "$WORK/$name.out" || { echo "roulette-studio ($name) did not start" >&2; exit 1; }
}

printf 'chip 5\ntap bs20\ntap bs48\ntap bs8\n' >"$WORK/plan.txt"

# run CASE N: one client run of $GAMES games in a window; prints "user+sys elapsed".
run() {
    local name=$1 n=$2
    local out="$WORK/$name-$n"
    if ! timeout $((60 + GAMES * 40)) /usr/bin/time -v -o "$out.time" \
        env QT_QPA_PLATFORM=xcb "$CLIENT" --config "$WORK/$name/client.ini" --storage "$out.storage" \
        --play free --bot "$WORK/plan.txt" --games "$GAMES" >"$out.log" 2>&1; then
        echo "the client failed ($name, run $n); see $out.log" >&2
        return 1
    fi
    awk -F': ' '/User time/ {u=$2} /System time/ {s=$2} /Elapsed \(wall clock\)/ {
            n = split($2, p, ":"); e = 0; for (i = 1; i <= n; i++) e = e * 60 + p[i] }
        END { printf "%.2f %.2f\n", u + s, e }' "$out.time"
}

median() {
    sort -g | awk '{v[NR] = $1} END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

studio video
studio novideo --no-camera
load_start=$(cut -d' ' -f1-3 /proc/loadavg)

rows=()
for name in novideo video; do
    : >"$WORK/$name.cpu"
    : >"$WORK/$name.percent"
    for n in $(seq "$RUNS"); do
        cpu="" elapsed=""
        read -r cpu elapsed < <(run "$name" "$n") || true
        [ -n "$cpu" ] && [ -n "$elapsed" ] || { echo "no measurement ($name, run $n)" >&2; exit 1; }
        awk -v c="$cpu" -v g="$GAMES" 'BEGIN { printf "%.2f\n", c / g }' >>"$WORK/$name.cpu"
        awk -v c="$cpu" -v e="$elapsed" 'BEGIN { printf "%.1f\n", 100 * c / e }' >>"$WORK/$name.percent"
    done
    per_game=$(median <"$WORK/$name.cpu")
    percent=$(median <"$WORK/$name.percent")
    label=$([ "$name" = video ] && echo "with video" || echo "without video")
    rows+=("| CPU seconds (user+sys) per game, $label | $per_game s | $(paste -sd' ' "$WORK/$name.cpu") | | |")
    rows+=("| average share of one core, $label | $percent % | $(paste -sd' ' "$WORK/$name.percent") | | |")
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

{
    echo "## Client CPU through a game"
    echo
    echo "roulette-mobile in an Xvfb window (xcb) plays $GAMES free games against roulette-studio on loopback"
    echo "(11 s of betting, a bot placing four chips a game), timed by \`/usr/bin/time -v\`; $RUNS runs per case,"
    echo "start-up included; load average $load_start at the start and $load_end at the end."
    echo
    echo "| figure | median | runs | target | met |"
    echo "|---|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
    echo
    echo "What the whole client costs a player's device while games run: drawing, the game channel,"
    echo "HTTPS, and with video the RTMP reading, H.264 decoding and sound. No target is set for these"
    echo "yet; the share of a core is the figure to watch for a phone that runs warm or drains its battery."
} >"$SECTION"
cat "$SECTION"

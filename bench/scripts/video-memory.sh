#!/usr/bin/env bash
# The client's resident memory with video on: its peak after start-up and its growth over many
# games played by a bot, three clients side by side on one studio. BENCH_MEMORY_GAMES games
# (default 20; 200 for the long form).
source "$BENCH_ROOT/bench/video/common.bash"

games=${BENCH_MEMORY_GAMES:-20}
clients=3
load_start=$(load_average)
start_studio memory "${SHORT_GAMES[@]}"
pids=()
observes=()
for i in $(seq $clients); do
    start_client "memory$i" "$games" "$BOT_PLAN" --headless
    pids+=("$CLIENT_PID")
    observes+=("$OBSERVE")
done

# One sample a second per client: games ended, resident kB, peak resident kB.
for i in $(seq $clients); do : >"$VIDEO_WORK/memory$i.samples"; done
deadline=$((SECONDS + games * 30 + 120))
while [ "$SECONDS" -lt "$deadline" ]; do
    alive=0
    for i in $(seq $clients); do
        pid=${pids[$((i - 1))]}
        kill -0 "$pid" 2>/dev/null || continue
        alive=1
        hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        echo "$(games_ended "${observes[$((i - 1))]}") $(rss_kb "$pid") $hwm" >>"$VIDEO_WORK/memory$i.samples"
    done
    [ "$alive" = 1 ] || break
    sleep 1
done
load_end=$(load_average)

# Start-up: the peak once the first game ended. Growth: the resident memory over the last three
# games less that over three games after a warm-up of a tenth of the games (at least two).
warm=$((games / 10 > 2 ? games / 10 : 2))
startup=() growth=()
for i in $(seq $clients); do
    samples="$VIDEO_WORK/memory$i.samples"
    ended=$(tail -1 "$samples" | cut -d' ' -f1)
    if [ "${ended:-0}" -lt $((warm + 3)) ]; then
        echo "client $i ended only $ended of $games games" >&2
        continue
    fi
    startup+=("$(awk '$1 >= 1 {print $3 / 1024; exit}' "$samples")")
    base=$(awk -v w="$warm" '$1 >= w && $1 < w + 3 {print $2}' "$samples" | median)
    last=$(awk -v e="$ended" '$1 >= e - 3 && $1 <= e {print $2}' "$samples" | median)
    growth+=("$(awk -v a="$base" -v b="$last" 'BEGIN {printf "%.2f", (b - a) / 1024}')")
done
[ ${#growth[@]} -ge 1 ] || { echo "no client finished its games" >&2; exit 1; }
read -r s_med _ s_max s_n < <(printf '%s\n' "${startup[@]}" | stats)
read -r g_med _ g_max g_n < <(printf '%s\n' "${growth[@]}" | stats)

cat >"$BENCH_OUT/video-memory.md" <<MD
## Video: memory over $games games

$clients headless clients (\`--bot\`, video on, high stream) play $games short games side by side
on one studio with its camera; each one's resident memory is sampled every second (load average
$load_start at the start, $load_end at the end).

| figure | median | runs | target | met |
| --- | --- | --- | --- | --- |
| peak resident memory after the first game (MB) | $(printf '%.1f' "$s_med") | $s_n | — | — |
| growth from game $warm to game $games (MB, largest $(printf '%.2f' "$g_max")) | $(printf '%.2f' "$g_med") | $g_n | < 5 | $(met "$g_max" lt 5) |

The growth is what a player's phone keeps paying for every game the client stays open: under
5 MB over the run means pictures, sounds and game documents are given back as they are
replaced. The long form is \`BENCH_MEMORY_GAMES=200\`.
MD
cat "$BENCH_OUT/video-memory.md"

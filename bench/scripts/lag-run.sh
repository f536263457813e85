#!/usr/bin/env bash
# A long run of the live video through dips in throughput: a headless client with a bot plays
# the camera's table through a loopback proxy that, for BENCH_DIP_MS (default 4000) of every
# BENCH_DIP_EVERY_MS (default 60000), lets only BENCH_DIP_BYTES_PER_S (default 20000, a sixth
# of the high stream) through. Checks that the live lag stays at its target and does not creep
# up from the first third of the run to the last. Long: runs only for BENCH_LAG_MINUTES > 0
# (e.g. BENCH_LAG_MINUTES=30 ./dev bench --only lag-run).
source "$BENCH_ROOT/bench/video/common.bash"

minutes=${BENCH_LAG_MINUTES:-0}
if [ "$minutes" -le 0 ]; then
    cat >"$BENCH_OUT/lag-run.md" <<MD
## Video: live lag through throughput dips

Not run: a long run, set \`BENCH_LAG_MINUTES\` (30 for the full form) to run it.
MD
    exit 0
fi
dip_every=${BENCH_DIP_EVERY_MS:-60000}
dip=${BENCH_DIP_MS:-4000}
dip_rate=${BENCH_DIP_BYTES_PER_S:-20000}
load_start=$(load_average)
start_studio_behind_proxy lag "--dip-every-ms $dip_every --dip-ms $dip --dip-bytes-per-s $dip_rate" "${SHORT_GAMES[@]}"
start_client lag 100000 "$BOT_PLAN" --headless
sleep $((minutes * 60))
kill -0 "$CLIENT_PID" 2>/dev/null || { echo "the client ended before the run did" >&2; exit 1; }
control /camera >"$VIDEO_WORK/lag.camera"
kill "$CLIENT_PID"
load_end=$(load_average)

# The checks of the video with their time, once loaded; thirds of the run by time.
jq -r '(select(.event == "video" and .status == "VideoLoaded") | "loaded \(.t)"),
       (select(.event == "video_stats") | "\(.t) \(.buffer) \(.dframes)")' "$OBSERVE" |
    awk '$1 == "loaded" {on = 1; next} on' >"$VIDEO_WORK/lag.checks"
first=$(head -1 "$VIDEO_WORK/lag.checks" | cut -d' ' -f1)
last=$(tail -1 "$VIDEO_WORK/lag.checks" | cut -d' ' -f1)
third() {
    awk -v a="$first" -v b="$last" -v k="$1" '{p = ($1 - a) / (b - a)} p >= k / 3 && p <= (k + 1) / 3 {print $2}' \
        "$VIDEO_WORK/lag.checks"
}
read -r lag_med lag_min lag_max lag_n < <(cut -d' ' -f2 "$VIDEO_WORK/lag.checks" | stats)
early=$(third 0 | median)
late=$(third 2 | median)
drift=$(awk -v a="$early" -v b="$late" 'BEGIN {printf "%.2f", b - a}')
held=$(awk '$2 >= 0.7 && $2 <= 1.3 {n++} END {printf "%.1f", 100 * n / NR}' "$VIDEO_WORK/lag.checks")
p95=$(cut -d' ' -f2 "$VIDEO_WORK/lag.checks" | sort -g | awk '{v[NR] = $1} END {print v[int(NR * 0.95 + 0.5)]}')
dropped=$(tail -1 "$VIDEO_WORK/lag.checks" | cut -d' ' -f3)
empties=$(grep -c '"NetStream.Buffer.Empty"' "$OBSERVE" || true)
sync_errors "$OBSERVE" "$VIDEO_WORK/lag.camera" >"$VIDEO_WORK/lag.sync"
read -r sync_med sync_min sync_max sync_n < <(cut -d' ' -f2 "$VIDEO_WORK/lag.sync" | stats)
sync_count=$(wc -l <"$VIDEO_WORK/lag.sync")
sync_early=$(head -n $((sync_count / 3)) "$VIDEO_WORK/lag.sync" | cut -d' ' -f2 | median)
sync_late=$(tail -n $((sync_count / 3)) "$VIDEO_WORK/lag.sync" | cut -d' ' -f2 | median)

cat >"$BENCH_OUT/lag-run.md" <<MD
## Video: live lag through throughput dips

A headless client with a bot plays the camera's table for $minutes minutes through a loopback
proxy that cuts the video to $dip_rate bytes a second for $dip ms of every $dip_every ms (load
average $load_start at the start, $load_end at the end).

| figure | median | runs | target | met |
| --- | --- | --- | --- | --- |
| live lag (s; $lag_min to $lag_max) | $lag_med | $lag_n | 1 ± 0.3, never above 3 | $(awk -v m="$lag_med" -v x="$lag_max" 'BEGIN {print (m >= 0.7 && m <= 1.3 && x <= 3) ? "yes" : "no"}') |
| live lag, last third less first third (s) | $drift | $lag_n | < 0.1 | $(met "$drift" lt 0.1) |
| checks with the lag within 1 ± 0.3 s (%; 95 % of them at most $p95 s) | $held | $lag_n | — | — |
| sync error of the result (ms; $sync_min to $sync_max) | $sync_med | $sync_n | median within ±200, never past 500 | $(awk -v m="$sync_med" -v a="$sync_min" -v b="$sync_max" 'BEGIN {print (m >= -200 && m <= 200 && a >= -500 && b <= 500) ? "yes" : "no"}') |
| sync error, last third of the games and first third (ms) | $sync_late / $sync_early | $sync_n | — | — |

The client's buffer ran dry $empties times and dropped $dropped pictures over the run. A lag that
creeps up with each dip (the known failure of RTMP players that never catch up after a stall)
shows as a last third above the first, and as results shown ever earlier against the picture
(the sync error going down). A dip freezes the picture for its length whatever the player does:
the checks and the games that fall in one are the lag's and the sync error's extremes.
MD
cat "$BENCH_OUT/lag-run.md"

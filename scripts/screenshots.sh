#!/usr/bin/env bash
# Takes the README's screenshots: builds the two programs in Release (build/release), starts
# roulette-studio on free ports with a fresh data folder, and runs roulette-mobile headless in
# both variants for the start screen, betting open with the bot's chips on the table, and a
# result with its winnings, into docs/screenshots/VARIANT-{start,betting,result}.png, and the
# same of the tablet in Italian (the LANGUAGE setting) into docs/screenshots/tablet-it-*.png.
# JOBS sets the build's parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BIN="$ROOT/build/release"
OUT="$ROOT/docs/screenshots"
WORK="$ROOT/build/screenshots"

cmake -S "$ROOT" -B "$BIN" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BIN" --parallel "${JOBS:-4}" --target roulette-mobile roulette-studio

rm -rf "$WORK"
mkdir -p "$WORK" "$OUT"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

# Every port free (0): the studio prints the ones it got as one line of JSON once it listens.
# Real seconds, and a pause after a result that outlasts the winnings and the picture's settle.
"$BIN/studio/roulette-studio" --data "$WORK/studio" --https-port 0 --socket-port 0 --control-port 0 \
    --rtmp-port 0 --betting-seconds 12 --spin-seconds 3 --pause-seconds 8 >"$WORK/studio.out" 2>&1 &
studio=$!
trap 'kill $studio 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q '"https_port"' "$WORK/studio.out" && break
    kill -0 "$studio" 2>/dev/null || { cat "$WORK/studio.out" >&2; exit 1; }
    sleep 0.1
done
ports=$(grep -m1 '"https_port"' "$WORK/studio.out") || { echo "roulette-studio did not report its ports" >&2; exit 1; }
control_port=$(sed -E 's/.*"control_port":([0-9]+).*/\1/' <<<"$ports")

# Every result 17: the plan's 5 on straight 17 wins, and its 5 on red loses, in every game.
token=$(sed -n 's/^CONTROL_TOKEN=//p' "$WORK/studio/operator.ini")
curl -sf -o /dev/null -H "Authorization: Bearer $token" -H "Content-Type: application/json" \
    -d '{"results":[17,17,17,17,17,17,17,17]}' "http://127.0.0.1:$control_port/results"
unset token
printf 'chip 5\ntap bs20\ntap bs48\n' >"$WORK/plan.txt"

# client VARIANT NAME [OPTION...]: one headless run, its picture into docs/screenshots.
client() {
    local variant=$1 name=$2
    shift 2
    timeout 120 "$BIN/src/roulette-mobile" --config "$WORK/studio/client.ini" --storage "$WORK/storage-$variant-$name" \
        --variant "$variant" --headless --screenshot "$OUT/$variant-$name.png" "$@" 2>"$WORK/$variant-$name.err"
}

status=0
pids=()
# pictures VARIANT PREFIX [OPTION...]: the three pictures of one variant, named PREFIX{start,...}.
pictures() {
    local variant=$1 prefix=$2
    shift 2
    client "$variant" "${prefix}start" "$@" &
    pids+=($!)
    # The bot's chips are on the table 5 s before betting closes; the winnings stay up until
    # the next game opens. Both in the first game that opens after the client has joined.
    client "$variant" "${prefix}betting" --play free --bot "$WORK/plan.txt" --screenshot-at BETS_CLOSING "$@" &
    pids+=($!)
    client "$variant" "${prefix}result" --play free --bot "$WORK/plan.txt" --screenshot-at GAME_OVER --games 1 "$@" &
    pids+=($!)
}
pictures tablet ""
pictures android ""
pictures tablet it- --set LANGUAGE=it
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
if [ $status -ne 0 ]; then
    echo "a screenshot failed; see $WORK/*.err" >&2
    exit 1
fi
ls -l "$OUT"

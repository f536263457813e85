#!/usr/bin/env bash
# The studio under a full table: 2,000 players on the game channel (the spread of each
# broadcast over them) and 1,000 of them sending their place-bets requests at the same moment
# at the close of betting (how long until all are answered; the ledger checked afterwards).
# Environment: BENCH_BUILD (release build folder), BENCH_OUT (results), BENCH_ROOT (repository);
# BENCH_PLAYERS, BENCH_BETTORS and BENCH_LOAD_GAMES change the size (defaults 2000, 1000, 6);
# BENCH_GAME_CHANNEL=plain measures the plain game socket instead of TLS.
# Writes $BENCH_OUT/studio-load.md; exits 0 when a target is missed, non-zero when the
# measurement itself failed.
set -euo pipefail

: "${BENCH_BUILD:?}" "${BENCH_OUT:?}" "${BENCH_ROOT:?}"
players=${BENCH_PLAYERS:-2000}
bettors=${BENCH_BETTORS:-1000}
games=${BENCH_LOAD_GAMES:-6}
channel=${BENCH_GAME_CHANNEL:-tls}
plain_option=()
[ "$channel" = plain ] && plain_option=(--plain-game-channel)
studio_bin="$BENCH_BUILD/studio/roulette-studio"
generator="$BENCH_BUILD/bench/load_generator"
section="$BENCH_OUT/studio-load.md"
for bin in "$studio_bin" "$generator"; do
    [ -x "$bin" ] || { echo "studio-load: $bin is missing" >&2; exit 1; }
done

# Every player holds a game connection, every bettor an HTTPS one, on both sides.
ulimit -n "$(ulimit -Hn)"
if [ "$(ulimit -n)" -lt $((players + bettors + 512)) ]; then
    echo "studio-load: the open-files limit $(ulimit -n) is too small for $players players" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/studio-load.XXXXXX")
studio_pid=""
cleanup() {
    if [ -n "$studio_pid" ]; then
        kill "$(pgrep -P "$studio_pid")" "$studio_pid" 2>/dev/null || true
        wait "$studio_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Short games (11 s of betting, the least a game has) so a run of six takes under two minutes;
# protocol seconds stay real seconds, as the client counts them. The players come from a few
# loopback addresses of one /24, all at once: the per-address, per-prefix and not-yet-subscribed
# limits of the game channel are raised to the table.
/usr/bin/time -v -o "$work/studio.time" "$studio_bin" --data "$work/data" --no-camera \
    --https-port 0 --socket-port 0 --control-port 0 \
    --betting-seconds 11 --spin-seconds 2 --pause-seconds 2 \
    --max-game-connections $((players + 100)) --max-unsubscribed-game-connections $((players + 100)) \
    --max-game-connections-per-address $((players + 100)) --max-game-connections-per-prefix $((players + 100)) \
    --free-launches-per-prefix $((players + 100)) --free-launch-rate $((players + 100)) "${plain_option[@]}" \
    >"$work/studio.out" 2>"$work/studio.err" &
studio_pid=$!
for _ in $(seq 100); do
    grep -q '"https_port"' "$work/studio.out" && break
    sleep 0.1
done
ports=$(grep '"https_port"' "$work/studio.out") || { echo "studio-load: the studio did not start" >&2; cat "$work/studio.err" >&2; exit 1; }
port() { sed -E "s/.*\"$1\":([0-9]+).*/\\1/" <<<"$ports"; }

load_start=$(cut -d' ' -f1 /proc/loadavg)
"$generator" --https-port "$(port https_port)" --socket-port "$(port socket_port)" \
    --control-port "$(port control_port)" --data "$work/data" --players "$players" --bettors "$bettors" \
    --games "$games" --game-channel "$channel" --out "$work/load.json" | tee "$work/load.txt"
load_end=$(cut -d' ' -f1 /proc/loadavg)
# The studio runs under time, which reports once its child has ended.
kill "$(pgrep -P "$studio_pid")"
wait "$studio_pid" || true
studio_pid=""
cp "$work/load.json" "$BENCH_OUT/studio-load.json"

python3 - "$work/load.json" "$work/studio.time" "$section" "$load_start" "$load_end" "$channel" <<'EOF'
import json, re, statistics, sys

report = json.load(open(sys.argv[1]))
timing = open(sys.argv[2]).read()
section, load_start, load_end, channel = sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]

def figure(pattern):
    found = re.search(pattern, timing)
    return found.group(1) if found else ""

messages = report["messages"]
spreads = [m["spread_ms"] for m in messages]
players = report["players"]
short = [m for m in messages if m["receivers"] != players]
per_game = {}
for m in messages:
    per_game.setdefault(m["game"], []).append(m["spread_ms"])
worst_per_game = [max(v) for v in per_game.values()]

rows = []
def row(name, median, runs, target, met):
    rows.append(f"| {name} | {median} | {runs} | {target} | {met} |")

spread_met = max(spreads) <= 50 and not short
row(f"broadcast spread per message, {players} players (median over messages)",
    f"{statistics.median(spreads):.1f} ms", len(spreads), "≤ 50 ms", "met" if spread_met else "missed")
row("broadcast spread, worst message of a game (median over games)",
    f"{statistics.median(worst_per_game):.1f} ms", len(worst_per_game), "≤ 50 ms",
    "met" if max(worst_per_game) <= 50 else "missed")
row("broadcast spread, worst message of all games", f"{max(spreads):.1f} ms", len(spreads), "≤ 50 ms",
    "met" if max(spreads) <= 50 else "missed")

games = report["games"]
missed = []
for kind in ("new", "kept"):
    rounds = [g for g in games if g["connections"] == kind]
    if not rounds:
        continue
    last = [g["max_ms"] if g["failed"] == 0 else float("inf") for g in rounds]
    met = all(g["failed"] == 0 and g["max_ms"] <= 2000 and g["accepted"] == g["sent"] for g in rounds)
    row(f"{report['bettors']} batches at once, {kind} connections: last answer",
        f"{statistics.median(last):.0f} ms (worst {max(last):.0f} ms, {sum(g['accepted'] for g in rounds)} of "
        f"{sum(g['sent'] for g in rounds)} taken)", len(rounds), "≤ 2000 ms, all taken", "met" if met else "missed")
    if not met:
        missed.append(kind)
    row(f"{report['bettors']} batches at once, {kind} connections: median answer",
        f"{statistics.median([g['median_ms'] for g in rounds]):.0f} ms", len(rounds), "", "")
lost = sum(g["failed"] for g in games)
mismatched = sum(g["missing_debits"] + g["doubled_debits"] + g["debits_of_refused"] + abs(g["debits"] - g["accepted"])
                 for g in games)
row("batches without an answer (all games)", str(lost), len(games), "0", "met" if lost == 0 else "missed")
row("ledger debits not matching the answers: missing, doubled or of a refused batch (all games)", str(mismatched),
    len(games), "0", "met" if mismatched == 0 else "missed")

with open(section, "w") as out:
    out.write("## The studio under a full table\n\n")
    out.write(f"`load_generator` puts {players} free-play players (launched over HTTPS from "
              f"{report['addresses']} loopback addresses) on the game channel ({'TLS' if channel == 'tls' else 'plain TCP'}) "
              "of a studio without camera and, "
              f"in each of {len(games)} games of 11 s betting, sends {report['bettors']} place-bets requests "
              "at the same moment, 3 s before betting closes, alternately on new TLS connections and on the "
              "connections kept from the game's balance request; the ledger is read through the control API "
              "after each result.\n\n")
    out.write("| figure | median | runs | target | met |\n|---|---|---|---|---|\n")
    out.write("\n".join(rows) + "\n\n")
    out.write(f"Set-up: {players} launches took {report['launch_s']:.1f} s, the table subscribes "
              f"{report['subscribe_s']:.1f} s. Studio: {figure(r'User time .*: ([0-9.]+)')} s user and "
              f"{figure(r'System time .*: ([0-9.]+)')} s system CPU, at most "
              f"{int(figure(r'Maximum resident set size .*: ([0-9]+)') or 0) // 1024} MiB resident. "
              f"Load average {load_start} at the start, {load_end} at the end. "
              + (f"{len(short)} messages did not reach every player. " if short else "") +
              (f"{report['closed_listeners']} players lost their game connection. "
               if report['closed_listeners'] else "") + "\n\n")
    out.write("For a player the spread is how much later than the first player at the table the last one "
              "learns that betting opened, closes or what the ball showed; for an operator the batch figures "
              "say whether a full table's bets, sent together in the last seconds, are all taken before "
              "betting closes, and the ledger check that each is taken once."
              + (" Where the batches on new connections miss, the gap is the TLS handshakes, which the studio "
                 "makes one after another on its event thread with a TLS context per connection; the next step "
                 "is handshakes on worker threads, or one context whose sessions the clients resume."
                 if "new" in missed else "") + "\n")
EOF
cat "$section"

#!/usr/bin/env python3
"""The soak under faults: several headless bot clients play at one studio table while the
control API injects faults at random (dropped and refused game connections, HTTP errors,
closed connections, malformed XML, error elements and latency on the casino paths the game
uses, the camera's RTMP server stopped and started again). Afterwards every client's
observation file is checked game by game against the studio's ledger:

  exit        every client exits 0 within its time (no crash, no hang)
  observe     every line of its observation file is JSON
  accepted    every batch the studio debited was shown as accepted or not-all-accepted
  settled     the result of every accepted batch was settled with the studio's winnings
              (or its refund shown as a cancellation, or, when the result went by while the
              channel was down, the summary after the return showed the studio's payoff)
  rejected    every batch shown as rejected was not debited
  balance     every balance the client took from the casino is one the ledger held then (an
              answer with an error element in place of the amount is not a balance)
  reconnect   after a dropped or refused channel the client is connected again within the
              reconnect rules (one retry every 5 s) and back in a game one game later
  video       after the RTMP server comes back the video loads again
  memory      peak RSS per client bounded, and no steady growth over the run

It prints a summary (games, faults by kind, checks passed, what was found) and exits 1 when
any check failed. Secrets stay in the data folder: the control token is read from it and
never printed.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
from collections import Counter, defaultdict
from dataclasses import dataclass, field

# The shortest game the client's rules allow: it counts the betting time (at least 11 s) in real
# seconds and ignores the next game's timer while its own still runs, so a game must last more
# than 11 real seconds; spin and pause take the studio's minimum of one second.
SECOND_MS = 1000
BETTING_SECONDS, SPIN_SECONDS, PAUSE_SECONDS = 11, 1, 1
GAME_S = (BETTING_SECONDS + SPIN_SECONDS + PAUSE_SECONDS) * SECOND_MS / 1000.0
RETRY_PERIOD_S = 5.0  # the channel's reconnect timer
VIDEO_BACK_S = 40  # the video's reconnection and re-check timers, and a game's start
SLACK_S = 4.0  # a loaded machine, and the driver reading the files every quarter second

BALANCE_PATH = "/cgibin/balance_free.jsp"
PLACE_BETS_PATH = "/cgibin/roulette/placebets.jsp"
HISTORY_PATH = "/cgibin/roulette/history.jsp"
HTTP_PATHS = [BALANCE_PATH, PLACE_BETS_PATH, HISTORY_PATH]

# Straight-up spots (bs3 is zero) and red; a chip of 1 on red is below its minimum, a game the
# client refuses itself.
STRAIGHTS = ["bs%d" % n for n in range(3, 40)]
OUTSIDE = ["bs48"]
CHIPS = [1, 1, 5, 5, 25]


def log(text):
    print(text, flush=True)


@dataclass
class Fault:
    kind: str
    start: float
    end: float = 0.0  # when it is over (the refusal lifted, the RTMP server back)
    detail: str = ""


@dataclass
class Game:
    gid: str
    number: str
    start: float
    states: list = field(default_factory=list)
    sent: bool = False
    how: str = ""
    winnings: float = 0.0


class Studio:
    def __init__(self, binary, work, extra):
        self.data = os.path.join(work, "studio")
        os.makedirs(self.data)
        self.out = open(os.path.join(work, "studio.out"), "w+")
        args = [binary, "--data", self.data, "--https-port", "0", "--socket-port", "0", "--control-port", "0",
                "--rtmp-port", "0", "--second-ms", str(SECOND_MS), "--betting-seconds", str(BETTING_SECONDS),
                "--spin-seconds", str(SPIN_SECONDS), "--pause-seconds", str(PAUSE_SECONDS)] + extra
        self.process = subprocess.Popen(args, stdout=self.out, stderr=subprocess.STDOUT)
        self.ports = None
        deadline = time.time() + 30
        while time.time() < deadline and self.ports is None:
            if self.process.poll() is not None:
                raise RuntimeError("roulette-studio ended at start: " + self.output())
            for line in self.output().splitlines():
                if line.startswith("{") and '"control_port"' in line:
                    self.ports = json.loads(line)
            time.sleep(0.1)
        if self.ports is None:
            raise RuntimeError("roulette-studio reported no ports")
        token = None
        with open(os.path.join(self.data, "operator.ini")) as ini:
            for line in ini:
                if line.startswith("CONTROL_TOKEN="):
                    token = line.split("=", 1)[1].strip()
        if not token:
            raise RuntimeError("no control token in the data folder")
        self._token = token

    def output(self):
        self.out.flush()
        with open(self.out.name) as f:
            return f.read()

    def control(self, method, path, body=None):
        """The control API's answer as JSON; raises on anything but 200."""
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.ports["control_port"], path), data=data,
                                         method=method)
        request.add_header("Authorization", "Bearer " + self._token)
        request.add_header("Content-Type", "application/json")
        with urllib.request.urlopen(request, timeout=30) as reply:
            return json.loads(reply.read() or b"null")

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                return self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                return -1
        return self.process.returncode


class Client:
    def __init__(self, index, binary, studio, work, games, rng, variant):
        self.index = index
        self.games_asked = games
        self.folder = os.path.join(work, "client%d" % index)
        os.makedirs(self.folder)
        self.observe = os.path.join(self.folder, "observe.jsonl")
        self.time_file = os.path.join(self.folder, "time.txt")
        plan = os.path.join(self.folder, "plan.txt")
        with open(plan, "w") as f:
            f.write(bot_plan(rng, games))
        args = ["/usr/bin/time", "-v", "-o", self.time_file, binary, "--config",
                os.path.join(studio.data, "client.ini"), "--storage", os.path.join(self.folder, "storage"),
                "--headless", "--play", "free", "--bot", plan, "--games", str(games), "--observe", self.observe,
                "--variant", variant]
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "w")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.started = time.time()
        # A game lasts GAME_S; faults cost a few more, and the first waits for the game under way.
        self.deadline = self.started + games * GAME_S * 1.6 + 90
        self.lines = []  # (driver time, object)
        self.broken = []  # lines that are not JSON
        self.offset = 0
        self.partial = b""
        self.rss = []  # (games ended, VmRSS kB)
        self.hwm_kb = 0
        self.killed = False
        self.exit_code = None
        self.user_id = None

    def read(self, now):
        try:
            with open(self.observe, "rb") as f:
                f.seek(self.offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        self.offset += len(chunk)
        data = self.partial + chunk
        *complete, self.partial = data.split(b"\n")
        for raw in complete:
            if not raw.strip():
                continue
            try:
                self.lines.append((now, json.loads(raw)))
            except ValueError:
                self.broken.append(raw[:200].decode(errors="replace"))

    def ended_games(self):
        return sum(1 for _, line in self.lines if line.get("event") == "game_end")

    def sample_memory(self):
        """VmRSS and VmHWM of the client under /usr/bin/time."""
        try:
            with open("/proc/%d/task/%d/children" % (self.process.pid, self.process.pid)) as f:
                children = f.read().split()
            if not children:
                return
            with open("/proc/%s/status" % children[0]) as f:
                status = f.read()
        except OSError:
            return
        rss = re.search(r"VmRSS:\s+(\d+)", status)
        hwm = re.search(r"VmHWM:\s+(\d+)", status)
        if rss:
            self.rss.append((self.ended_games(), int(rss.group(1))))
        if hwm:
            self.hwm_kb = max(self.hwm_kb, int(hwm.group(1)))

    def finish(self):
        self.exit_code = self.process.returncode
        try:
            with open(self.time_file) as f:
                text = f.read()
            peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", text)
            if peak:
                self.hwm_kb = max(self.hwm_kb, int(peak.group(1)))
            code = re.search(r"Exit status: (\d+)", text)
            if code:
                self.exit_code = int(code.group(1))
            if "Command terminated by signal" in text:
                self.exit_code = -1
        except OSError:
            pass
        self.user_id = stored_user_id(os.path.join(self.folder, "storage"))
        # Lines read together share their reading time: each line is placed by the client's own
        # clock ("t", ms) instead, shifted by the smallest lag seen between writing and reading.
        timed = [(at, line) for at, line in self.lines if "t" in line]
        if timed:
            offset = min(at - line["t"] / 1000.0 for at, line in timed)
            self.lines = [(line["t"] / 1000.0 + offset, line) for _, line in timed]


def stored_user_id(folder):
    """The free-play id the launch gave, as the client keeps it in its storage."""
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), errors="replace") as f:
                for line in f:
                    if line.startswith("userID="):
                        return line.split("=", 1)[1].strip()
    return None


def bot_plan(rng, games):
    """Per game: nothing, a few chips on straights and red, or repeat/double of the last bet."""
    lines = []
    for game in range(1, games + 1):
        roll = rng.random()
        if roll < 0.15:
            continue  # no bet
        if roll < 0.25 and game > 1:
            lines.append("%d: %s" % (game, rng.choice(["repeat", "double"])))
            continue
        lines.append("%d: chip %d" % (game, rng.choice(CHIPS)))
        for _ in range(rng.randint(1, 3)):
            lines.append("%d: tap %s" % (game, rng.choice(STRAIGHTS + OUTSIDE)))
        if rng.random() < 0.1:
            lines.append("%d: undo" % game)
    return "\n".join(lines) + "\n"


class FaultPlan:
    """One fault at a time, a random kind every few seconds once the last one has settled;
    `first` in order before the random ones."""

    KINDS = ["rtmp", "drop", "refuse", "http-error", "close", "malformed-xml", "error-element", "delay"]

    def __init__(self, studio, rng, gap, kinds, first=()):
        self.studio = studio
        self.kinds = list(kinds)
        self.rng = rng
        self.gap = gap
        self.queue = list(first)
        self.done = []
        self.current = None
        self.rtmp_back_at = None
        self.next_at = time.time() + rng.uniform(*gap)

    def step(self, now):
        if self.current is not None:
            if self.rtmp_back_at is not None and now >= self.rtmp_back_at:
                self.studio.control("POST", "/rtmp", {"running": True})
                self.current.end = time.time()
                self.rtmp_back_at = None
            if now >= self.current.end > 0 and now >= self.current.end + self.settle(self.current.kind):
                self.done.append(self.current)
                self.current = None
                self.next_at = now + self.rng.uniform(*self.gap)
            return
        if now < self.next_at:
            return
        kind = self.queue.pop(0) if self.queue else self.rng.choice(self.kinds)
        self.current = self.inject(kind, now)

    @staticmethod
    def settle(kind):
        """How long after a fault is over the next one waits, so each effect is told apart: the
        channel's next retry and the next game's start, or the video's reconnection."""
        channel = RETRY_PERIOD_S + GAME_S + SLACK_S
        return {"drop": channel, "refuse": channel, "rtmp": 15.0}.get(kind, 0.0)

    def inject(self, kind, now):
        rng = self.rng
        if kind == "drop":
            self.studio.control("POST", "/connections/drop")
            return Fault(kind, now, now)
        if kind == "refuse":
            seconds = rng.randint(2, 8)
            self.studio.control("POST", "/connections", {"accept": False, "seconds": seconds})
            self.studio.control("POST", "/connections/drop")
            return Fault(kind, now, now + seconds, "%d s" % seconds)
        if kind == "rtmp":
            seconds = rng.randint(3, 8)
            self.studio.control("POST", "/rtmp", {"running": False})
            self.rtmp_back_at = now + seconds
            return Fault(kind, now, 0, "%d s" % seconds)
        path = rng.choice(HTTP_PATHS)
        fault = {"path": path, "kind": kind, "count": rng.randint(1, 3)}
        if kind == "http-error":
            fault["status"] = rng.choice([500, 502, 503, 404])
        elif kind == "delay":
            fault["delay_ms"] = rng.randint(300, 3000)
        elif kind == "error-element":
            fault["error_id"] = "1005" if path == PLACE_BETS_PATH else "1004"
        self.studio.control("POST", "/faults", fault)
        # Armed until its requests have come; the next fault may follow at once.
        return Fault(kind, now, now, "%s x%d" % (path.rsplit("/", 1)[1], fault["count"]))

    def finish(self):
        if self.current is not None:
            if self.current.kind == "rtmp":
                self.studio.control("POST", "/rtmp", {"running": True})
            self.current.end = self.current.end or time.time()
            self.done.append(self.current)
        self.studio.control("DELETE", "/faults")
        self.studio.control("POST", "/connections", {"accept": True})


class Checks:
    def __init__(self):
        self.passed = Counter()
        self.failed = Counter()
        self.findings = []

    def check(self, name, ok, what):
        if ok:
            self.passed[name] += 1
        else:
            self.failed[name] += 1
            self.findings.append("%s: %s" % (name, what))
        return ok


def money(text):
    return round(float(str(text).replace(",", "")), 5)


def games_of(lines):
    games = []
    for at, line in lines:
        event = line.get("event")
        if event == "game_start":
            games.append(Game(line.get("id", ""), line.get("game", ""), at))
            continue
        if not games:
            continue
        game = games[-1]
        if event == "state":
            game.states.append(line.get("name"))
            if line.get("name") == "SENDING_BETS":
                game.sent = True
        elif event == "winnings":
            game.winnings = money(line.get("amount", "0"))
        elif event == "game_end":
            game.how = line.get("how", "")
    return games


def check_client(client, ledger, faults, checks):
    who = "client %d" % client.index
    for line in client.broken:
        checks.check("observe", False, "%s wrote a line that is not JSON: %s" % (who, line))
    checks.check("observe", bool(client.lines), "%s observed nothing" % who)
    checks.check("exit", client.exit_code == 0 and not client.killed,
                 "%s exited %s%s" % (who, client.exit_code, " (killed at its deadline)" if client.killed else ""))
    bets, wins, refunds = defaultdict(float), defaultdict(float), defaultdict(float)
    for entry in ledger:
        amount = money(entry["amount"])
        if entry["kind"] == "bet":
            bets[entry["game_id"]] -= amount
        elif entry["kind"] == "win":
            wins[entry["game_id"]] += amount
        elif entry["kind"] == "refund":
            refunds[entry["game_id"]] += amount
    games = games_of(client.lines)
    missed = {}  # game id: the payoff a summary after a return showed
    for _, line in client.lines:
        if line.get("event") == "summary" and line.get("games"):
            for entry in line["games"].split(","):
                parts = entry.split(":")
                if len(parts) == 4:
                    missed[parts[0]] = money(parts[3])
    for game in games:
        if not game.how:
            continue  # the run ended in it
        tag = "%s game %s (%s)" % (who, game.number, game.gid)
        debited = round(bets.get(game.gid, 0), 5)
        shown_accepted = "BETS_ACCEPTED" in game.states or "NOT_ALL_BETS_ACCEPTED" in game.states
        shown_rejected = "BETS_REJECTED" in game.states
        if debited > 0:
            checks.check("accepted", shown_accepted,
                         "%s: the studio took %.2f, the client showed %s" % (tag, debited, game.states))
            if game.how == "missed":
                # Its result went by while the channel was down: the summary after the return
                # shows what the studio paid.
                checks.check("settled", abs(missed.get(game.gid, -1) - wins.get(game.gid, 0)) < 1e-6,
                             "%s: missed, the summary showed %s, the studio paid %.2f" %
                             (tag, missed.get(game.gid, "nothing"), wins.get(game.gid, 0)))
            elif refunds.get(game.gid):
                checks.check("settled", game.how == "cancelled",
                             "%s: refunded by the studio, ended %s" % (tag, game.how))
            else:
                checks.check("settled", game.how == "settled" and abs(game.winnings - wins.get(game.gid, 0)) < 1e-6,
                             "%s: ended %s with winnings %.2f, the studio paid %.2f" %
                             (tag, game.how, game.winnings, wins.get(game.gid, 0)))
        elif shown_accepted:
            checks.check("accepted", False, "%s: shown accepted, the studio took nothing" % tag)
        if shown_rejected:
            checks.check("rejected", debited == 0, "%s: shown rejected, the studio took %.2f" % (tag, debited))
    check_balances(client, ledger, checks)
    check_reconnects(client, faults, checks)
    check_memory(client, checks)
    return games


def check_balances(client, ledger, checks):
    """Each balance taken is one the ledger held, never one older than the last one taken."""
    who = "client %d" % client.index
    running = [money(entry["balance"]) for entry in ledger]
    position = 0
    for _, line in client.lines:
        # An answer without an amount (an error element in place of the balance) is no reload.
        if line.get("event") != "balance" or not line.get("amount"):
            continue
        amount = money(line["amount"])
        found = next((i for i in range(position, len(running)) if abs(running[i] - amount) < 1e-6), None)
        if checks.check("balance", found is not None,
                        "%s took the balance %.2f, not one the ledger held since %.2f" %
                        (who, amount, running[position] if running else float("nan"))):
            position = found


def check_reconnects(client, faults, checks):
    who = "client %d" % client.index
    channel = [(at, line) for at, line in client.lines if line.get("event") == "channel"]
    starts = [at for at, line in client.lines if line.get("event") == "game_start"]
    given_up = [at for at, line in channel if line.get("state") == "given_up"]
    checks.check("reconnect", not given_up, "%s gave the channel up" % who)
    loaded = [at for at, line in client.lines if line.get("event") == "video" and line.get("status") == "VideoLoaded"]
    for fault in faults:
        if fault.kind in ("drop", "refuse"):
            lost = next((at for at, line in channel if at >= fault.start and line.get("state") != "open"), None)
            if lost is None or lost > fault.start + SLACK_S:
                continue  # not connected then (or exited)
            back = next((at for at, line in channel if at > lost and line.get("state") == "open"), None)
            allowed = max(fault.end, lost) - fault.start + RETRY_PERIOD_S + SLACK_S
            # A client that finished its games before the time allowed for coming back ran out
            # is not judged: it had no chance to come back.
            if back is None and client.process.returncode is not None and not client_alive_after(
                    client, fault.start + allowed):
                continue
            took = (back - fault.start) if back else float("inf")
            if checks.check("reconnect", took <= allowed, "%s: %s at %.0f s, channel open again after %.1f s (allowed %.1f)"
                            % (who, fault.kind + (" " + fault.detail if fault.detail else ""),
                               fault.start - client.started, took, allowed)):
                again = next((at for at in starts if at > back), None)
                if again is not None or client_alive_after(client, back + GAME_S + SLACK_S):
                    checks.check("reconnect", again is not None and again - back <= GAME_S + SLACK_S,
                                 "%s: no game %.1f s after the channel came back" % (who, GAME_S + SLACK_S))
        elif fault.kind == "rtmp" and loaded and loaded[0] < fault.start:
            again = next((at for at in loaded if at > fault.end), None)
            if again is not None or client_alive_after(client, fault.end + VIDEO_BACK_S):
                checks.check("video", again is not None and again - fault.end <= VIDEO_BACK_S,
                             "%s: video not loaded again within %d s of the RTMP server's return (%s)" %
                             (who, VIDEO_BACK_S, fault.detail))


def client_alive_after(client, moment):
    """Whether the client's observation runs past `moment` (it had not finished by then)."""
    return bool(client.lines) and client.lines[-1][0] >= moment


def check_memory(client, checks):
    """Peak RSS within 600 MB, and the last quarter's RSS within 25% (+20 MB) of the second's."""
    who = "client %d" % client.index
    checks.check("memory", 0 < client.hwm_kb <= 600 * 1024, "%s peak RSS %d kB" % (who, client.hwm_kb))
    ended = client.ended_games()
    if ended >= 8 and client.rss:
        early = [kb for games, kb in client.rss if ended / 4 <= games < ended / 2]
        late = [kb for games, kb in client.rss if games >= ended * 3 / 4]
        if early and late:
            checks.check("memory", max(late) <= max(early) * 1.25 + 20 * 1024,
                         "%s RSS grew from %d kB to %d kB" % (who, max(early), max(late)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--studio", required=True, help="the roulette-studio executable")
    parser.add_argument("--client", required=True, help="the roulette-mobile executable")
    parser.add_argument("--games", type=int, default=50, help="games in all, shared among the clients")
    parser.add_argument("--clients", type=int, default=5)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--gap", type=float, nargs=2, default=[6, 16], help="seconds between faults (range)")
    parser.add_argument("--every-kind-first", action="store_true", help="inject each kind once before random ones")
    parser.add_argument("--no-camera", action="store_true",
                        help="the studio without its camera (no video, no RTMP faults): far less CPU")
    parser.add_argument("--work", help="keep the run's files here (default: a temporary folder, removed)")
    args = parser.parse_args()

    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = args.work or tempfile.mkdtemp(prefix="soak-")
    if args.work:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
    clients_n = max(1, min(args.clients, args.games))
    per_client = [args.games // clients_n + (1 if i < args.games % clients_n else 0) for i in range(clients_n)]
    log("soak: %d games on %d clients (%s), seed %d, games of %.1f s, files in %s" %
        (args.games, clients_n, "+".join(map(str, per_client)), seed, GAME_S, work))

    studio = Studio(args.studio, work, ["--no-camera"] if args.no_camera else [])
    kinds = [k for k in FaultPlan.KINDS if not (args.no_camera and k == "rtmp")]
    clients = []
    faults = None
    checks = Checks()
    try:
        for i, games in enumerate(per_client):
            clients.append(Client(i + 1, args.client, studio, work, games, rng, "android" if i % 2 else "tablet"))
            time.sleep(0.5)
        faults = FaultPlan(studio, rng, args.gap, kinds, kinds if args.every_kind_first else ())
        last_report = time.time()
        while any(c.process.poll() is None for c in clients):
            now = time.time()
            for c in clients:
                c.read(now)
                if c.process.poll() is None:
                    c.sample_memory()
                    if now > c.deadline:
                        c.killed = True
                        c.process.kill()
            # Faults only while every client still plays, so each one meets them.
            if all(c.process.poll() is None for c in clients):
                faults.step(now)
            if now - last_report >= 60:
                last_report = now
                log("soak: %.0f s, games ended %s, faults %d" %
                    (now - clients[0].started, "/".join(str(c.ended_games()) for c in clients), len(faults.done)))
            time.sleep(0.25)
        faults.finish()
        now = time.time()
        for c in clients:
            c.process.wait()
            c.read(now)
            c.finish()
        studio_alive = studio.process.poll() is None
        checks.check("exit", studio_alive, "the studio ended during the run")
        all_games = 0
        for c in clients:
            if c.user_id is None:
                checks.check("exit", False, "client %d kept no player id" % c.index)
                continue
            ledger = list(reversed(studio.control("GET", "/ledger?user_id=%s&limit=10000" % c.user_id)))
            games = check_client(c, ledger, faults.done, checks)
            all_games += sum(1 for g in games if g.how)
        studio_code = studio.stop()
        checks.check("exit", studio_code == 0, "the studio exited %s" % studio_code)
    finally:
        for c in clients:
            if c.process.poll() is None:
                c.process.kill()
        if studio.process.poll() is None:
            studio.process.kill()

    injected = Counter(f.kind for f in faults.done) if faults else Counter()
    log("\n== soak summary (seed %d)" % seed)
    log("games ended: %d (%s), asked %d" % (all_games, ", ".join(
        "client %d %d/%d" % (c.index, c.ended_games(), c.games_asked) for c in clients), args.games))
    hows = Counter(g.how for c in clients for g in games_of(c.lines) if g.how)
    log("games by end: " + ", ".join("%s %d" % kv for kv in sorted(hows.items())))
    log("faults injected: %d (%s)" %
        (sum(injected.values()), ", ".join("%s %d" % kv for kv in sorted(injected.items()))))
    log("peak RSS per client (MB): " + ", ".join("%.0f" % (c.hwm_kb / 1024) for c in clients))
    for name in sorted(set(checks.passed) | set(checks.failed)):
        log("check %-10s passed %5d  failed %d" % (name, checks.passed[name], checks.failed[name]))
    if checks.findings:
        log("found:")
        for finding in checks.findings[:40]:
            log("  " + finding)
        if len(checks.findings) > 40:
            log("  ... and %d more" % (len(checks.findings) - 40))
    else:
        log("found: nothing")
    if not args.work and not checks.findings:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if checks.findings else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes bench/REPORT.md (to standard output) from a results folder of `./dev bench`.

The folder holds, per part: Google Benchmark JSON (`bench_NAME.json`), a script's section
(`NAME.md`) and its log (`NAME.log`), and `NAME.status` ("exit code<TAB>run id") for every
part that ran; `run-id`, `load-start` and `load-end` describe the last run. Parts whose run id
is not the last one's are kept from an earlier run and marked so.
"""

import argparse
import json
import os
import platform
import subprocess
import sys
from datetime import datetime, timezone

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}


def read(path, default=""):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return default


def read_status(results, part):
    """(exit code, run id) of a part, or None when it never ran."""
    fields = read(os.path.join(results, part + ".status")).split()
    if len(fields) != 2:
        return None
    return int(fields[0]), fields[1]


def read_targets(path):
    """{benchmark name: (target in ms, what it is)} from bench/targets.tsv."""
    targets = {}
    for number, line in enumerate(read(path).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 2:
            sys.exit(f"{path}:{number}: expected NAME<TAB>TARGET_MS<TAB>WHAT")
        targets[fields[0]] = (float(fields[1]), fields[2] if len(fields) > 2 else "")
    return targets


def duration(ms):
    """A time in the unit that reads best, three significant figures."""
    for unit, scale in (("s", 1000.0), ("ms", 1.0), ("µs", 1e-3), ("ns", 1e-6)):
        if ms >= scale or unit == "ns":
            value = ms / scale
            return f"{value:.3g} {unit}" if value < 1000 else f"{value:.0f} {unit}"
    return f"{ms} ms"


def machine(results):
    cpu = "unknown CPU"
    for line in read("/proc/cpuinfo").splitlines():
        if line.startswith("model name"):
            cpu = line.split(":", 1)[1].strip()
            break
    ram = "?"
    for line in read("/proc/meminfo").splitlines():
        if line.startswith("MemTotal:"):
            ram = f"{int(line.split()[1]) / (1024 * 1024):.1f} GiB"
    return (
        f"{cpu}, {os.cpu_count()} logical CPUs, {ram} RAM, Linux {platform.release()}; "
        f"load average (1, 5, 15 min) {read(os.path.join(results, 'load-start')).strip() or '?'} at the start, "
        f"{read(os.path.join(results, 'load-end')).strip() or '?'} at the end"
    )


def commit(root):
    try:
        head = subprocess.run(
            ["git", "-C", root, "log", "-1", "--format=%h %s"], capture_output=True, text=True, check=True
        ).stdout.strip()
        dirty = subprocess.run(
            ["git", "-C", root, "status", "--porcelain", "--untracked-files=no"], capture_output=True, text=True
        ).stdout.strip()
        return head + (" (with uncommitted changes)" if dirty else "")
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def kept_note(status, run_id):
    if status is None or status[1] == run_id:
        return None
    stamp = status[1]
    return f"_Kept from an earlier run ({stamp[:4]}-{stamp[4:6]}-{stamp[6:8]} {stamp[9:11]}:{stamp[11:13]} UTC)._"


def google_section(results, run_id, targets):
    lines = ["## In-process benchmarks (Google Benchmark)", ""]
    files = sorted(f for f in os.listdir(results) if f.startswith("bench_") and f.endswith(".json"))
    executables = sorted({f[: -len(".status")] for f in os.listdir(results) if f.startswith("bench_") and f.endswith(".status")})
    if not executables:
        return lines + ["Not run.", ""]
    lines += [
        "Medians of five repetitions (`--benchmark_repetitions=5`); wall time, with the CPU time beside it. "
        "A target is met when the median is at or below it.",
        "",
        "| benchmark | median | CPU | target | met |",
        "|---|---|---|---|---|",
    ]
    notes = []
    seen = set()
    for executable in executables:
        status = read_status(results, executable)
        note = kept_note(status, run_id)
        if note:
            notes.append(f"`{executable}`: {note}")
        if status and status[0] != 0:
            notes.append(f"`{executable}` failed (exit {status[0]}); its figures are those it wrote before.")
        if executable + ".json" not in files:
            continue
        try:
            data = json.loads(read(os.path.join(results, executable + ".json")))
        except json.JSONDecodeError:
            notes.append(f"`{executable}` wrote no readable results.")
            continue
        for entry in data.get("benchmarks", []):
            if entry.get("aggregate_name") != "median":
                continue
            name = entry.get("run_name", entry["name"])
            seen.add(name)
            scale = UNIT_MS[entry.get("time_unit", "ns")]
            real = entry["real_time"] * scale
            cpu = entry["cpu_time"] * scale
            target, met = "", ""
            if name in targets:
                target = duration(targets[name][0])
                met = "met" if real <= targets[name][0] else "**missed**"
            lines.append(f"| `{name}` | {duration(real)} | {duration(cpu)} | {target} | {met} |")
    lines.append("")
    missing = sorted(set(targets) - seen)
    if missing:
        notes.append("Targets without a result in this report: " + ", ".join(f"`{m}`" for m in missing) + ".")
    if notes:
        lines += notes + [""]
    return lines


def script_section(results, name, run_id):
    status = read_status(results, name)
    if status is None:
        return [f"## {name}", "", "Not run yet (`./dev bench --only " + name + "`).", ""]
    lines = []
    section = read(os.path.join(results, name + ".md")).rstrip()
    if status[0] != 0:
        log = read(os.path.join(results, name + ".log")).rstrip().splitlines()[-15:]
        lines += [f"## {name}: failed", "", f"`bench/scripts/{name}.sh` exited {status[0]}; the end of its log:", "", "```"]
        lines += log + ["```", ""]
        if section:
            lines += ["What it wrote before it failed:", ""]
    if section:
        lines += section.splitlines() + [""]
    elif status[0] == 0:
        lines += [f"## {name}", "", "The script wrote no section.", ""]
    note = kept_note(status, run_id)
    if note:
        lines += [note, ""]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--results", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    results, root = args.results, args.root
    run_id = read(os.path.join(results, "run-id")).strip()
    targets = read_targets(os.path.join(root, "bench", "targets.tsv"))
    scripts = sorted(f[:-3] for f in os.listdir(os.path.join(root, "bench", "scripts")) if f.endswith(".sh"))

    out = [
        "# Performance report",
        "",
        "Generated by `./dev bench` (bench/report.py); do not edit by hand. What each benchmark measures, how",
        "to read the figures and what was changed after earlier measurements: [NOTES.md](NOTES.md).",
        "",
        f"- Date: {datetime.now(timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}",
        f"- Commit: {commit(root)}",
        f"- Machine: {machine(results)}",
        "- Build: Release (`build/release`, `-DROULETTE_BENCH=ON`).",
        "",
    ]
    out += google_section(results, run_id, targets)
    for name in scripts:
        out += script_section(results, name, run_id)
    sys.stdout.write("\n".join(out).rstrip() + "\n")


if __name__ == "__main__":
    main()

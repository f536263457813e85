#!/usr/bin/env bash
# packaging/HelpToMan.awk on the shapes a --help text takes: usage lines continued by indented
# lines, option lines right after the usage, a heading over options whose description runs on
# deeper-indented lines, an option whose description starts on the next line, an example, and
# text that roff would take for its own commands. Each case lists lines the page must hold.
# Usage: HelpToMan.sh AWK SCRIPT
set -euo pipefail
awk=$1
script=$2

failures=0
# check NAME HELP EXPECTED_LINES: the page made from HELP holds every line of EXPECTED_LINES.
check() {
    local name=$1 help=$2 expected=$3 page
    page=$("$awk" -v name=prog -v summary="does things" -v source="prog 1.0" -v date=2000-01-01 \
        -v see_also="other(1)" -f "$script" <<<"$help")
    while IFS= read -r line; do
        if ! grep -qxF -- "$line" <<<"$page"; then
            echo "FAIL $name: no line '$line' in:" >&2
            echo "$page" >&2
            failures=$((failures + 1))
        fi
    done <<<"$expected"
    if command -v groff >/dev/null; then
        local warnings
        warnings=$(groff -man -ww -z <<<"$page" 2>&1)
        [ -z "$warnings" ] || { echo "FAIL $name: groff warns: $warnings" >&2; failures=$((failures + 1)); }
    fi
}

check "usage continued by indented lines" \
'usage: prog [--config FILE] [--set KEY=VALUE]...
            [--bot FILE] [--games N]
The password is read from the environment variable PROG_PASSWORD.' \
'.TH PROG 1 "2000-01-01" "prog 1.0" "User Commands"
prog \- does things
.SH SYNOPSIS
.B prog
[\fB\-\-config\fR FILE] [\fB\-\-set\fR KEY=VALUE]... [\fB\-\-bot\fR FILE] [\fB\-\-games\fR N]
.SH DESCRIPTION
The password is read from the environment variable PROG_PASSWORD.
.SH "SEE ALSO"
other(1)'

check "one option a line right after the usage" \
'Usage: prog [options]
  --config FILE        settings file
  -h, --help           show this text
  --headless           no window' \
'[options]
.SH OPTIONS
\fB\-\-config\fR \fIFILE\fR
settings file
\fB\-h\fR, \fB\-\-help\fR
show this text
\fB\-\-headless\fR
no window'

check "a heading, continued options, an example" \
'Usage: prog [options]
Runs the table. It prints its ports, e.g.
  {"port":1,
    "host":"h"}
and stops on SIGTERM.

Options:
  --data DIR        data folder (default
                    ~/.local/share/prog)
  --no-camera
      run without the camera

The API asks for a token.' \
'Runs the table. It prints its ports, e.g.
.nf
{"port":1,
  "host":"h"}
.fi
and stops on SIGTERM.
.SH OPTIONS
\fB\-\-data\fR \fIDIR\fR
data folder (default
~/.local/share/prog)
\fB\-\-no\-camera\fR
run without the camera
.PP
The API asks for a token.'

check "roff's own characters" \
'usage: prog
.a line that starts with a dot, and a \ backslash
'"'"'quoted, real-play and --opt-name' \
'\&.a line that starts with a dot, and a \e backslash
\&'"'"'quoted, real-play and \-\-opt\-name'

[ $failures -eq 0 ]

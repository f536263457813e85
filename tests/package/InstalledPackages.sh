#!/usr/bin/env bash
# The Debian packages of a build folder, made with its CPack configuration and unpacked with
# dpkg -x into a scratch root: their Depends lines, md5sums, maintainer scripts, files, desktop
# entry and man pages, and then
# the unpacked studio (finding its documents in the unpacked share/roulette-studio) and the
# unpacked client playing one free-play game against each other.
# Usage: InstalledPackages.sh CPACK BUILD_DIR STUDIO_POSTINST
set -euo pipefail
cpack=$1
build=$2
studio_postinst=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/installed-packages.XXXXXX")
studio_pid=
client_pid=
# Stops what the test started (the studio stops its own nginx on SIGTERM), then removes the root.
cleanup() {
    [ -n "$client_pid" ] && kill -KILL "$client_pid" 2>/dev/null || true
    if [ -n "$studio_pid" ]; then
        kill "$studio_pid" 2>/dev/null || true
        wait_for 10 studio_gone || kill -KILL "$studio_pid" 2>/dev/null || true
        wait "$studio_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
studio_gone() {
    ! kill -0 "$studio_pid" 2>/dev/null
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...: until COMMAND succeeds; fails when it has not within SECONDS.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

for tool in dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || fail "$tool is missing (dpkg-dev)"
done

echo "== cpack"
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log" >&2
    fail "cpack failed"
fi
root=$scratch/root
for package in roulette-mobile roulette-studio; do
    debs=("$scratch/packages/${package}"_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package $package in: $(ls "$scratch/packages")"
    deb=${debs[0]}
    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "$deb is not named $package"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$package: $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
    # What dpkg-shlibdeps finds (the C and Qt libraries) and what the packaging adds.
    case $package in
        roulette-mobile) wanted=(libc6 libqt6core6 libqt6widgets6 libavformat59 fonts-liberation2) ;;
        roulette-studio) wanted=(libc6 libqt6core6 libqt6httpserver6 libqt6sql6-sqlite nginx libnginx-mod-rtmp libnginx-mod-stream) ;;
    esac
    for name in "${wanted[@]}"; do
        [[ ", $depends," =~ [,\ ]$name[\ ,] ]] || fail "$package does not depend on $name"
    done
    # md5sums names every file the package holds, with its sum, as dpkg --verify reads it.
    mkdir -p "$scratch/control/$package" "$scratch/unpacked/$package"
    dpkg-deb -e "$deb" "$scratch/control/$package"
    dpkg -x "$deb" "$scratch/unpacked/$package"
    [ -s "$scratch/control/$package/md5sums" ] || fail "$package has no md5sums"
    (cd "$scratch/unpacked/$package" && md5sum --quiet -c "$scratch/control/$package/md5sums") ||
        fail "$package's md5sums do not match its files"
    files=$(cd "$scratch/unpacked/$package" && find . -type f | sed 's|^\./||' | sort)
    [ "$files" = "$(awk '{ print $2 }' "$scratch/control/$package/md5sums" | sort)" ] ||
        fail "$package's md5sums do not name exactly its files"
    dpkg -x "$deb" "$root"
done
# Only the studio has a maintainer script: the postinst that turns off nginx's own service.
cmp -s "$scratch/control/roulette-studio/postinst" "$studio_postinst" && [ -x "$scratch/control/roulette-studio/postinst" ] ||
    fail "roulette-studio does not carry its postinst"
[ ! -e "$scratch/control/roulette-mobile/postinst" ] || fail "roulette-mobile has a postinst"

echo "== files"
for file in usr/bin/roulette-mobile usr/bin/roulette-studio; do
    [ -x "$root/$file" ] || fail "$file is missing or not executable"
done
for file in usr/share/roulette-studio/language.xml usr/share/roulette-studio/style.xml \
    usr/share/roulette-studio/languages/en.xml usr/share/roulette-studio/languages/it.xml \
    usr/share/roulette-studio/languages/de.xml \
    usr/share/applications/roulette-mobile.desktop usr/share/icons/hicolor/scalable/apps/roulette-mobile.svg \
    usr/share/man/man1/roulette-mobile.1.gz usr/share/man/man1/roulette-studio.1.gz; do
    [ -s "$root/$file" ] || fail "$file is missing or empty"
done

# The desktop entry starts the packaged client and shows the packaged icon.
entry=$root/usr/share/applications/roulette-mobile.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the desktop entry runs '$exec_line', which the package does not hold"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not packaged"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry is not valid"
else
    echo "(desktop-file-validate is not installed: the desktop entry is not validated)"
fi

# Each man page names every option its program's --help names, and man reads it without a warning.
for program in roulette-mobile roulette-studio; do
    page=$root/usr/share/man/man1/$program.1.gz
    roff=$(gzip -dc "$page")
    help=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help 2>/dev/null)
    [ "$(sed -n 's/^\.TH \([^ ]*\) 1 .*/\1/p' <<<"$roff" | tr -d '\\')" = "$(tr a-z A-Z <<<"$program")" ] ||
        fail "$program.1 has no title line of its own"
    options=$(grep -oE -- '--[a-z][a-z0-9-]*' <<<"$help" | sort -u)
    [ -n "$options" ] || fail "$program --help names no option"
    for option in $options; do
        grep -qF -- "${option//-/\\-}" <<<"$roff" || fail "$program.1 lacks $option"
    done
    if command -v man >/dev/null; then
        rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err") ||
            fail "man cannot read $program.1: $(cat "$scratch/man.err")"
        [ ! -s "$scratch/man.err" ] || fail "man warns about $program.1: $(cat "$scratch/man.err")"
        grep -q "^NAME" <<<"$rendered" && grep -q "$program - " <<<"$rendered" ||
            fail "$program.1 renders without its NAME line: $rendered"
    else
        echo "(man is not installed: $program.1 is not rendered)"
    fi
done

echo "== the unpacked studio and client"
export HOME=$scratch/home
mkdir -p "$HOME" "$scratch/data"
# The same timings as the end-to-end bot games: the client's countdown fits in the betting time.
"$root/usr/bin/roulette-studio" --data "$scratch/data" --https-port 0 --socket-port 0 --control-port 0 \
    --rtmp-port 0 --second-ms 800 --betting-seconds 11 --spin-seconds 1 --pause-seconds 4 \
    >"$scratch/studio.out" 2>"$scratch/studio.err" &
studio_pid=$!
studio_reported() {
    grep -q '"https_port"' "$scratch/studio.out" || ! kill -0 "$studio_pid" 2>/dev/null
}
wait_for 20 studio_reported || fail "the studio printed no ports line: $(cat "$scratch/studio.err")"
grep -q '"https_port"' "$scratch/studio.out" ||
    fail "the unpacked studio did not start: $(cat "$scratch/studio.out" "$scratch/studio.err")"
echo "studio: $(head -n 1 "$scratch/studio.out")"

printf '1: chip 5\n1: tap bs20\n' >"$scratch/plan.txt"
observe=$scratch/observe.jsonl
timeout 90 "$root/usr/bin/roulette-mobile" --config "$scratch/data/client.ini" --storage "$scratch/storage" \
    --headless --play free --games 1 --bot "$scratch/plan.txt" --observe "$observe" \
    >"$scratch/client.out" 2>"$scratch/client.err" &
client_pid=$!
status=0
wait "$client_pid" || status=$?
client_pid=
[ $status -eq 0 ] || fail "the unpacked client ended with $status: $(tail -n 20 "$scratch/client.err")"
grep -q '"event":"state".*"name":"SENDING_BETS"' "$observe" || fail "the client never sent its bet: $(cat "$observe")"
grep -q '"event":"game_end".*"how":"settled"' "$observe" || fail "the game was not settled: $(cat "$observe")"
echo "one game played and settled"

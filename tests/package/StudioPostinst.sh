#!/usr/bin/env bash
# The studio package's postinst against a scratch root (DPKG_ROOT) and stand-ins for the service
# tools, which only record how they were called: on a first installation it stops and disables
# the nginx service only where nginx serves nothing but its untouched default site, and leaves
# any nginx that someone configured, and every upgrade, alone.
# Usage: StudioPostinst.sh POSTINST
set -euo pipefail
postinst=$1

scratch=$(mktemp -d "${TMPDIR:-/tmp}/studio-postinst.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Stand-ins: each service tool writes its name and arguments to calls.txt; dpkg-query names the
# md5sums of the default nginx.conf and site, as dpkg recorded them for nginx-common.
tools=$scratch/tools
mkdir -p "$tools"
for tool in invoke-rc.d deb-systemd-helper deb-systemd-invoke update-rc.d systemctl; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls.txt"\n' "$tool" "$scratch" >"$tools/$tool"
done
printf '#!/bin/sh\ncat "%s/conffiles.txt"\n' "$scratch" >"$tools/dpkg-query"
chmod +x "$tools"/*
printf 'user www-data;\nhttp { include /etc/nginx/sites-enabled/*; }\n' >"$scratch/nginx.conf"
printf 'server {\n\tlisten 80 default_server;\n\troot /var/www/html;\n}\n' >"$scratch/default"
md5() { md5sum <"$1" | cut -d' ' -f1; }
printf ' /etc/nginx/nginx.conf %s\n /etc/nginx/sites-available/default %s\n' \
    "$(md5 "$scratch/nginx.conf")" "$(md5 "$scratch/default")" >"$scratch/conffiles.txt"

# A root as Debian's nginx leaves it on a first installation.
fresh_root() {
    root=$scratch/root
    rm -rf "$root" "$scratch/calls.txt"
    mkdir -p "$root/etc/nginx/sites-available" "$root/etc/nginx/sites-enabled" "$root/etc/nginx/conf.d" \
        "$root/var/www/html"
    cp "$scratch/nginx.conf" "$root/etc/nginx/nginx.conf"
    cp "$scratch/default" "$root/etc/nginx/sites-available/default"
    ln -s /etc/nginx/sites-available/default "$root/etc/nginx/sites-enabled/default"
    echo '<h1>Welcome to nginx!</h1>' >"$root/var/www/html/index.nginx-debian.html"
}

# case NAME EXPECTED PREVIOUS_VERSION [CHANGE...]: EXPECTED is "off" (the service stopped and
# disabled) or "left" (no service tool called).
check() {
    local name=$1 expected=$2 previous=$3
    shift 3
    fresh_root
    for change in "$@"; do
        (cd "$root" && eval "$change")
    done
    DPKG_ROOT=$root PATH=$tools:$PATH sh "$postinst" configure $previous >"$scratch/out.txt" 2>&1 ||
        fail "$name: postinst failed: $(cat "$scratch/out.txt")"
    calls=$(cat "$scratch/calls.txt" 2>/dev/null || true)
    case $expected in
        off)
            grep -qx 'invoke-rc.d --quiet nginx stop' <<<"$calls" || fail "$name: nginx not stopped: $calls"
            grep -qx 'deb-systemd-helper disable nginx.service' <<<"$calls" ||
                fail "$name: nginx.service not disabled: $calls"
            grep -qx 'update-rc.d nginx disable' <<<"$calls" || fail "$name: the init script not disabled: $calls"
            ;;
        left) [ -z "$calls" ] || fail "$name: nginx touched: $calls" ;;
    esac
    echo "$name: $expected"
}

check "untouched default site" off ""
check "no welcome page either" off "" 'rm var/www/html/index.nginx-debian.html'
check "upgrade" left "0.1-1"
check "another site enabled" left "" 'ln -s /etc/nginx/sites-available/shop etc/nginx/sites-enabled/shop'
check "default site edited" left "" 'echo "# mine" >>etc/nginx/sites-available/default'
check "nginx.conf edited" left "" 'echo "# mine" >>etc/nginx/nginx.conf'
check "configuration in conf.d" left "" 'echo "server { listen 8080; }" >etc/nginx/conf.d/app.conf'
check "pages of its own" left "" 'echo hello >var/www/html/index.html'
check "default site replaced" left "" 'rm etc/nginx/sites-enabled/default' \
    'ln -s /srv/site etc/nginx/sites-enabled/default'
: >"$scratch/conffiles.txt"
check "nginx-common unknown to dpkg" left ""

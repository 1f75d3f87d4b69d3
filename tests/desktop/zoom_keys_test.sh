#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The zoom keys of the real program on a virtual X server, pressed as X11 delivers them from a
# US layout, under openbox and without a window manager: Ctrl++ comes as Ctrl+Shift+=, which
# the program must take for Ctrl++. Each key's zoom is read back from the settings file.
#
#   zoom_keys_test.sh PROGRAM
#
# Exits with 77 (skipped) when the X server or the X tools are not installed.
set -uo pipefail
# start_x_server and start_openbox.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
program=$1

for tool in Xvfb openbox xdotool setxkbmap; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian: xvfb, openbox, xdotool, x11-xkb-utils)"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317 # run by the trap
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# An X server with a US keyboard layout, its pid kept for stop_all.
start_server() {
    start_x_server 1200x720 "$work"
    local started=$?
    pids+=("$x_server")
    ((started == 0)) && setxkbmap us
}

# The zoom the settings file holds; 0 when it holds none.
stored_zoom() {
    sed -n 's/^zoom=//p' "$1/config/Tagwright/Tagwright.conf" 2>/dev/null | tail -1 | grep . ||
        echo 0
}

run_round() {
    local round=$1 home
    home=$(mktemp -d "$work/home.XXXX")
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb \
        "$program" >"$home/log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    # The notice, titled "Tagwright" without the main window's space, goes with Return.
    local notice=""
    for _ in $(seq 100); do
        notice=$(xdotool search --onlyvisible --pid "$pid" --name '^Tagwright$' 2>/dev/null |
            head -1)
        [[ -n $notice ]] && break
        sleep 0.2
    done
    for _ in $(seq 50); do
        xdotool search --onlyvisible --pid "$pid" --name '^Tagwright$' >/dev/null 2>&1 || break
        xdotool windowfocus "$notice" 2>/dev/null
        xdotool key Return 2>/dev/null
        sleep 0.2
    done
    main=$(xdotool search --onlyvisible --pid "$pid" --name '^Tagwright $' 2>/dev/null | head -1)
    if [[ -z $main ]]; then
        fail "$round: no main window; the program said:"
        sed 's/^/    /' "$home/log"
        return
    fi
    local key expected
    for step in "ctrl+plus 1" "ctrl+shift+equal 2" "ctrl+equal 3" "ctrl+KP_Add 4" \
        "ctrl+minus 3" "ctrl+KP_Subtract 2" "ctrl+0 0"; do
        read -r key expected <<<"$step"
        xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus "$main"
        sleep 0.2
        xdotool key --clearmodifiers "$key"
        local zoom=""
        for _ in $(seq 50); do
            zoom=$(stored_zoom "$home")
            [[ $zoom == "$expected" ]] && break
            sleep 0.1
        done
        [[ $zoom == "$expected" ]] || fail "$round: $key left the zoom at $zoom, not $expected"
    done
    [[ -n ${ZOOM_KEYS_DEBUG:-} ]] && cat "$home/config/Tagwright/Tagwright.conf" "$home/log"
    kill "$pid" 2>/dev/null
}

start_server || { echo "SKIP: no X server started"; exit 77; }
run_round "without a window manager"
start_openbox "$work/openbox"
pids+=("$window_manager")
run_round "under openbox"

((failures == 0)) && echo "PASS" && exit 0
exit 1

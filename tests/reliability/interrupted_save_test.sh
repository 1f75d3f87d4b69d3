#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program saving a page of 25 MB in place (it has a second name, so the save writes
# over it rather than replacing it), on a virtual X server of its own, with every write to the
# page slowed as on a busy machine (the slow_file_writes library). The save is cut short by
# SIGTERM, SIGHUP, the X server's death and SIGKILL, once the first new bytes are in the page.
# After the first three the page holds the old bytes or the new, whole, and nothing is left
# beside it. After SIGKILL the next start offers the old bytes back, and a Yes puts them back.
# Usage: interrupted_save_test.sh PROGRAM SLOW_WRITES_LIBRARY. Exit 77 (skipped) without Xvfb
# or xdotool.
set -uo pipefail
program=$1
slow=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77

scratch=$(mktemp -d)
running=
server=
stop_all() {
    [[ -n $running ]] && kill -KILL "$running" 2>/dev/null && { wait "$running"; } 2>/dev/null
    [[ -n $server ]] && kill -KILL "$server" 2>/dev/null && { wait "$server"; } 2>/dev/null
    running=
    server=
}
trap 'stop_all; rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL ($case): $*"
    [[ -s $scratch/log ]] && sed 's/^/    program: /' "$scratch/log"
    failures=$((failures + 1))
}

mkdir -p "$scratch/home" "$scratch/state" "$scratch/site"
chmod 700 "$scratch/home"
page=$scratch/site/page.html
old=$scratch/old.html
new=$scratch/new.html
yes '<P>An ordinary line of a long page, with nothing unusual in it.</P>' | head -n 380000 >"$old"
{ printf X; cat "$old"; } >"$new"

# A new X server; sets `server` and DISPLAY.
start_server() {
    rm -f "$scratch/display"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$scratch/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do
        [[ -s $scratch/display ]] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n 1 "$scratch/display")
}
# Starts the program on the page, the environment's extras first; sets `running`.
start_program() {
    env HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" \
        XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/home" QT_QPA_PLATFORM=xcb \
        "$@" "$program" "$page" >>"$scratch/log" 2>&1 &
    running=$!
}
# find_window and find_titled.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
# Presses Return on the start-up notice until a window titled as the regular expression `$1`
# shows, and gives that window; a key pressed before the notice has the focus is lost.
past_notice() {
    local notice shown
    for _ in $(seq 10); do
        notice=$(find_titled "^Tagwright\$" 10) # the notice, titled only by the program
        [[ -n $notice ]] && keys_in "$notice" Return
        shown=$(find_titled "$1" 10)
        [[ -n $shown ]] && echo "$shown" && return
    done
}
# Presses keys in the window `$1`.
keys_in() {
    local window=$1
    shift
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.2
    xdotool key --clearmodifiers "$@"
}
# Where each thread of the process stands, for a program that did not end: its name, its
# state, the kernel function it waits in and the system call it is in (number first).
tell_threads() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "    thread $(cat "$task/comm" 2>/dev/null):" \
            "$(awk '/^State:/ {print $2}' "$task/status" 2>/dev/null)" \
            "in $(cat "$task/wchan" 2>/dev/null), syscall $(cut -d' ' -f1-3 "$task/syscall" 2>/dev/null)"
    done
}
# Waits up to $2 s for `$1` to end; sets `status`.
await_end() {
    local waited=0
    while kill -0 "$1" 2>/dev/null && ((waited < $2 * 10)); do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$1" 2>/dev/null; then
        status=timeout
        tell_threads "$1"
        tail -n 10 "$scratch/log" | sed 's/^/    said: /'
        return
    fi
    { wait "$1"; } 2>/dev/null
    status=$?
}
copies_beside() {
    find "$scratch/site" -name '.tagwright-*' | wc -l
}
# Opens the page, types X at its start, saves, and once the first new byte is in the page,
# a little later, cuts the save short with `$1`. False when the save could not be begun.
save_and_cut() {
    start_program LD_PRELOAD="$slow" SLOW_WRITES_TO="$page" SLOW_WRITES_MS=25 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"
    local window
    window=$(past_notice "^Tagwright ${page//./\\.}\$")
    [[ -n $window ]] || { fail "no main window on the page"; return 1; }
    keys_in "$window" ctrl+Home X
    sleep 0.3
    keys_in "$window" ctrl+s
    for _ in $(seq 600); do
        [[ $(head -c 1 "$page") == X ]] && break
        sleep 0.05
    done
    [[ $(head -c 1 "$page") == X ]] || { fail "the save did not begin"; return 1; }
    sleep 0.4
    cmp -s "$page" "$new" && { fail "the save ended before it was cut short"; return 1; }
    case $1 in
    display) kill -KILL "$server" ;;
    *) kill -"$1" "$running" ;;
    esac
}
# Whether the page holds the old bytes or the new, whole.
whole() {
    cmp -s "$page" "$old" || cmp -s "$page" "$new"
}

for case in TERM HUP display KILL; do
    cp "$old" "$page"
    ln -f "$page" "$scratch/site/other-name.html"
    rm -rf "$scratch/state"/* "$scratch/home"/* "$scratch/log"
    start_server
    if ! save_and_cut "$case"; then
        stop_all
        continue
    fi
    await_end "$running" 60
    running=
    case $case in
    TERM) expected=143 ;;
    HUP) expected=129 ;;
    display) expected=1 ;;
    KILL) expected=137 ;;
    esac
    [[ $status == "$expected" ]] || fail "the program ended with $status, not $expected"
    holds=a\ mix
    cmp -s "$page" "$old" && holds=the\ old\ bytes
    cmp -s "$page" "$new" && holds=the\ new\ bytes
    echo "$case: the program ended with $status; the page holds $holds"
    if [[ $case != KILL ]]; then
        whole || fail "the page is neither the old bytes nor the new: $(cmp "$page" "$new")"
        (($(copies_beside) == 0)) || fail "a copy is left beside the page"
        stop_all
        continue
    fi
    # The next start, unslowed, offers the old bytes back; Yes puts them back.
    [[ -n $server ]] && kill -0 "$server" 2>/dev/null || start_server
    start_program
    question=$(past_notice "^Unfinished Save\$")
    if [[ -z $question ]]; then
        fail "nothing is offered about the unfinished save; the page is whole: $(whole && echo yes || echo no)"
    else
        keys_in "$question" Return
        for _ in $(seq 100); do
            cmp -s "$page" "$old" && break
            sleep 0.1
        done
        cmp -s "$page" "$old" || fail "Yes did not put the old bytes back"
        (($(copies_beside) == 0)) || fail "the copy is left beside the page after Yes"
    fi
    stop_all
done

if ((failures == 0)); then
    echo "a save in place cut short by SIGTERM, SIGHUP or the display's death leaves the old" \
        "bytes or the new; after SIGKILL the old bytes are offered back"
fi
exit $((failures > 0))

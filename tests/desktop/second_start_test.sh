#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server: a second start with two files hands them to the
# running program and exits 0 at once, with no window of its own; the first shows the last of
# them in its title. A second start without a file only raises the running window, and a
# start with --new-instance is a program of its own. Then the socket of a killed program:
# the next start replaces it. Exit 77 (skipped) without xvfb-run and xdotool.
set -uo pipefail
# find_titled, use_scratch_home and start_past_notice.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
[[ -n ${TAGWRIGHT_ON_X:-} ]] ||
    TAGWRIGHT_ON_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
program=$1
use_scratch_home || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
for name in a b c; do
    printf '<P>%s</P>\r\n' "$name" >"$name.html"
done

windows() {
    xdotool search --onlyvisible --classname tagwright 2>/dev/null | sort
}

start_past_notice a.html || fail "the first start shows no main window"
first=$(find_titled "^Tagwright $scratch/work/a\\.html\$")
[[ -n $first ]] || fail "the first start does not show a.html"
before=$(windows)

SECONDS=0
timeout 10 "$program" b.html ./c.html >"$scratch/second" 2>&1
status=$?
[[ $status == 0 ]] || fail "the second start exits $status: $(cat "$scratch/second")"
((SECONDS <= 3)) || fail "the second start took $SECONDS s"
[[ -n $(find_titled "^Tagwright $scratch/work/c\\.html\$" 20) ]] ||
    fail "the running program does not show c.html"
[[ $(windows) == "$before" ]] || fail "the second start left windows: $(windows)"
# b.html is a tab of the first program: given again, it comes forward in the same window.
timeout 10 "$program" "$scratch/work/b.html" >>"$scratch/second" 2>&1 || fail "third start"
[[ -n $(find_titled "^Tagwright $scratch/work/b\\.html\$" 20) ]] ||
    fail "the running program does not bring b.html's tab forward"
[[ $(windows) == "$before" ]] || fail "b.html again opened a window"
timeout 10 "$program" >>"$scratch/second" 2>&1 || fail "a start without a file exits $?"
[[ $(windows) == "$before" ]] || fail "a start without a file opened a window"

# A program of its own: its own windows, and the first keeps the socket.
start_past_notice --new-instance c.html || fail "--new-instance shows no main window"
[[ $(windows | wc -l) -gt $(wc -l <<<"$before") ]] || fail "--new-instance showed no windows"
timeout 10 "$program" a.html >>"$scratch/second" 2>&1 || fail "a start beside two exits $?"

# Killed: its socket stays behind, and the next start replaces it and serves.
kill -KILL $running 2>/dev/null
wait $running 2>/dev/null
running=
[[ -S $XDG_RUNTIME_DIR/tagwright/x11-_3a${DISPLAY#:} ]] || fail "no socket was left behind"
start_past_notice b.html || fail "the start after a killed program shows no window"
SECONDS=0
timeout 10 "$program" c.html >>"$scratch/second" 2>&1 || fail "handing over to the new one"
[[ -n $(find_titled "^Tagwright $scratch/work/c\\.html\$" 20) ]] ||
    fail "the program that replaced the socket does not show c.html"

((failures == 0)) && echo "a second start hands its files over and ends; --new-instance stays apart"
exit $((failures > 0))

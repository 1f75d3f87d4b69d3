#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server, under openbox and without a window manager: four
# files open in tabs, two carets moved with the keys, File > Exit; in the next start File >
# Open Recent > Reopen Last Session, through the menus' access keys, brings back the three
# files still there in their order, at their carets, the one shown last shown again, and names
# the deleted one in a message. Each caret is read back by typing a letter in its tab and
# saving the file.
#
#   session_test.sh PROGRAM
#
# Exits with 77 (skipped) when the X server or the X tools are not installed.
set -uo pipefail
# find_titled, use_scratch_home, start_past_notice and start_openbox.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
# Within the X server, this script runs itself again with the round to run.
if [[ ${1:-} == --round ]]; then
    round=$2
    shift 2
else
    round=""
fi
program=$1

for tool in xvfb-run openbox xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian: xvfb, openbox, xdotool, x11-utils)"
        exit 77
    fi
done
if [[ -z $round ]]; then
    server=(xvfb-run -a -s "-screen 0 1280x1024x24" bash "${BASH_SOURCE[0]}" --round)
    "${server[@]}" openbox "$program"
    managed=$?
    "${server[@]}" bare "$program"
    bare=$?
    ((managed == 0 && bare == 0)) && echo "PASS"
    exit $((managed != 0 || bare != 0))
fi

use_scratch_home || exit 1
failures=0
fail() {
    echo "FAIL: $round: $*"
    failures=$((failures + 1))
}
if [[ $round == openbox ]]; then
    start_openbox "$scratch/openbox"
    running=$window_manager
fi
for name in a b gone c; do
    printf '<P>%s</P>\r\n' "$name" >"$name.html"
done

# The keys, one after another, to the window (the main window unless $2 names another).
press() {
    local key
    for key in $1; do
        xdotool windowactivate --sync "${2:-$main}" 2>/dev/null || xdotool windowfocus "${2:-$main}"
        xdotool key --clearmodifiers "$key"
        sleep 0.3
    done
}
# Waits until the file holds exactly the bytes given, with printf's escapes.
holds() {
    local expected
    expected=$(printf '%b' "$2" | od -c)
    for _ in $(seq 50); do
        [[ $(od -c <"$1") == "$expected" ]] && return 0
        sleep 0.2
    done
    return 1
}
# The titles of the program's windows on screen, for a failure to name.
titles() {
    local window
    for window in $(xdotool search --onlyvisible --classname tagwright 2>/dev/null); do
        printf '"%s" ' "$(xdotool getwindowname "$window" 2>/dev/null)"
    done
}
# Waits up to 10 s for the last program started to end.
ended() {
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    return 1
}

start_past_notice a.html b.html gone.html c.html || fail "the first start shows no main window"
[[ -n $(find_titled "^Tagwright $scratch/work/c\\.html\$") ]] || fail "c.html is not shown"
# c: the caret to the end of its text; b: after "<P>"; b is shown at Exit.
press "ctrl+End ctrl+Prior ctrl+Prior Right Right Right"
[[ -n $(find_titled "^Tagwright $scratch/work/b\\.html\$") ]] || fail "b.html is not shown"
press "alt+f x"
ended || fail "File > Exit did not end the program; its windows: $(titles)"
grep -q '^lastSessionShown=1$' "$XDG_CONFIG_HOME/Tagwright/Tagwright.conf" ||
    fail "no session was kept: $(cat "$XDG_CONFIG_HOME/Tagwright/Tagwright.conf")"
rm gone.html

start_past_notice || fail "the second start shows no main window"
press "alt+f r s"
message=$(find_titled "^Reopen Last Session\$")
if [[ -n $message ]]; then
    press Return "$message"
else
    fail "no message names the file that went"
fi
grep -q gone "$scratch/log" && fail "the program said: $(cat "$scratch/log")"
[[ -n $(find_titled "^Tagwright $scratch/work/b\\.html\$") ]] ||
    fail "the tab shown at Exit is not shown again"
# b, then the next tab c, then round to the first, a: a letter typed and saved in each.
press "X ctrl+s ctrl+Next Y ctrl+s ctrl+Next Z ctrl+s"
holds b.html '<P>Xb</P>\r\n' || fail "b.html: $(od -c b.html)"
holds c.html '<P>c</P>Y\r\n' || fail "c.html: $(od -c c.html)"
holds a.html 'Z<P>a</P>\r\n' || fail "a.html: $(od -c a.html)"
press "alt+f x"
ended || fail "the second Exit did not end the program; its windows: $(titles)"

# Ended by SIGTERM, as at the end of a desktop session, the program keeps its session too.
start_past_notice c.html || fail "the third start shows no main window"
kill -TERM "$pid"
ended || fail "SIGTERM did not end the program"
conf=$XDG_CONFIG_HOME/Tagwright/Tagwright.conf
grep -q '^size=1$' <(sed -n '/^\[lastSession\]/,/^\[/p' "$conf") &&
    grep -q "c\.html" <(sed -n '/^\[lastSession\]/,/^\[/p' "$conf") ||
    fail "the session after SIGTERM: $(cat "$conf")"

((failures == 0)) && echo "$round: the last session comes back in its tabs, at its carets"
exit $((failures > 0))

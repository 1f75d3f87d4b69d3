#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A timed run on a virtual X server: `tagwright FILE` handed to a running program until the
# screen shows the file's tab painted, against a fresh start with that file until its windows
# are painted (its notice answered as soon as it shows). Both are timed by screen_settle, which
# grabs the whole screen from the command's start until it shows its final picture.
# Usage: bench/hand_over_timing.sh build-release/tagwright build-release/bench/screen_settle
set -u
# find_titled, which reads the title people see rather than the old WM_NAME.
source "$(dirname "$(realpath "$0")")/../tests/support/x_windows.sh"
program=$(realpath "$1")
settle=$(realpath "$2")
[[ -n ${ON_X:-} ]] || ON_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
s=$(mktemp -d)
mkdir -m 700 "$s/h"
cd "$s" || exit 1
export HOME=$s/h XDG_CONFIG_HOME=$s/h/c XDG_RUNTIME_DIR=$s/h QT_QPA_PLATFORM=xcb
for n in 1 2 3 4 5 6; do printf '<P>%s</P>\r\n' $n >f$n.html; done
titled() { find_titled "^Tagwright $s/$1\$" 1; }
# Answers the start-up notice, titled "Tagwright", each time it shows, until the main window
# shows the file: a Return more would land in the text.
answer_notice() {
    SECONDS=0
    until [[ -n $(titled "$1") ]] || ((SECONDS > 10)); do
        local notice
        notice=$(find_titled '^Tagwright$' 1)
        if [[ -n $notice ]]; then
            xdotool windowfocus "$notice" key Return 2>/dev/null
            for _ in $(seq 20); do
                [[ -z $(find_titled '^Tagwright$' 1) ]] && break
                sleep 0.005
            done
        fi
        sleep 0.002
    done
}
for _ in 1 2 3; do
    answer_notice f1.html &
    echo "fresh start: $("$settle" 4000 "$program" --new-instance f1.html)"
    kill $! 2>/dev/null
    wait 2>/dev/null
done
"$program" f2.html >/dev/null 2>&1 &
pid=$!
answer_notice f2.html
sleep 2
for n in 3 4 5 6; do
    echo "hand-over: $("$settle" 2500 "$program" f$n.html)"
done
kill $pid
rm -rf "$s"

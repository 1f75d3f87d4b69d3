#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the cases of the search windows' places (the Qt test program given, filtered) on a
# virtual X server through the xcb platform, several times in a row: under openbox, where
# windows have real frames that the window manager draws after mapping them, and then without
# any window manager.
#
#   search_windows_test.sh TEST_PROGRAM FILTER [RUNS_UNDER_OPENBOX] [RUNS_WITHOUT_WINDOW_MANAGER]
#
# Exits with 77 (skipped) when the X server or openbox is not installed.
set -uo pipefail
# start_openbox.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
# Within the X server, this script runs itself again with the round to run first.
if [[ $1 == --round ]]; then
    inner_round=$2
    shift 2
else
    inner_round=""
fi
program=$1
filter=$2
runs_managed=${3:-3}
runs_bare=${4:-2}

for tool in xvfb-run openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian: xvfb, openbox, x11-utils)"
        exit 77
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One round on a server of its own: openbox first, with its stock settings, once it has taken
# over the screen; then each run, its outcome told.
round() {
    local manager=$1 runs=$2 run failures=0
    [[ $manager == openbox ]] && start_openbox "$work/config"
    for ((run = 1; run <= runs; run++)); do
        if QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work "$program" --gtest_filter="$filter" \
            >"$work/log" 2>&1 && grep -q 'PASSED .*[1-9] test' "$work/log"; then
            echo "$manager, run $run: $(grep -m1 PASSED "$work/log")"
        else
            echo "FAIL: $manager, run $run:"
            grep -vE '^\[ RUN|propagateSizeHints|^$' "$work/log" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    done
    return "$failures"
}
if [[ $inner_round == openbox ]]; then
    round openbox "$runs_managed"
    exit
elif [[ -n $inner_round ]]; then
    round "no window manager" "$runs_bare"
    exit
fi
server=(xvfb-run -a -s "-screen 0 1200x720x24" bash "${BASH_SOURCE[0]}" --round)
"${server[@]}" openbox "$@"
managed=$?
"${server[@]}" bare "$@"
bare=$?
((managed == 0 && bare == 0))

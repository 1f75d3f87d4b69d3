#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program on a virtual X server with a file named on its command line,
# relative to the working folder, presses OK on the start-up notice, and waits
# for the main window to carry the file's absolute path in its title. Then the same with a
# file that is not there: the program goes on, and creates nothing. Exit 77 (skipped)
# without xvfb-run and xdotool.
set -uo pipefail
program=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || exit 77
if [[ -z ${TAGWRIGHT_ON_X:-} ]]; then
    TAGWRIGHT_ON_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

# find_window and find_titled.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
scratch=$(mktemp -d)
running=
trap '[[ -n $running ]] && kill "$running" 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/work/pages"
chmod 700 "$scratch/home"
cd "$scratch/work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Starts the program with `$1`, presses Return once the notice shows, and sets `window` to
# the main window once its title is `$2`.
start() {
    HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_RUNTIME_DIR=$scratch/home \
        QT_QPA_PLATFORM=xcb "$program" "$1" >"$scratch/log" 2>&1 &
    running=$!
    [[ -n $(find_window --classname tagwright) ]] || return 1
    # The notice ("Tagwright") takes Return once it has the focus, which a loaded machine
    # gives it late: pressed again until the main window ("Tagwright ...") or the awaited
    # window shows, looked for just before each press.
    for _ in $(seq 40); do
        sleep 0.5
        [[ -n $(find_titled "^Tagwright |^$2\$" 1) ]] && break
        xdotool key Return
    done
    window=$(find_titled "^$2\$")
    [[ -n $window ]]
}
stop() {
    kill "$running" 2>/dev/null
    wait "$running" 2>/dev/null
    running=
}

name="pages/./café page.html"
printf '<P>given</P>\r\n' >"$name"
if ! start "$name" "Tagwright $scratch/work/pages/café page\\.html"; then
    title=$(xdotool search --onlyvisible --name '^Tagwright' getwindowname %@ 2>/dev/null)
    fail "no main window titled with the file's path; titles: $title"
fi
stop

if start "./missing.html" "Open"; then
    [[ $(xdotool getwindowname "$window") == Open ]] || fail "no message about missing.html"
else
    fail "no message for a file that is not there"
fi
[[ ! -e missing.html ]] || fail "the missing file was created"
stop

((failures == 0)) && echo "a file named on the command line opens, a missing one is told"
exit $((failures > 0))

# SPDX-License-Identifier: GPL-3.0-or-later
# Finding the program's windows on an X server, for the scripts that run the real program:
# source this file.

# The first visible window matching the xdotool search options, within 20 s. A search that
# walks the window tree while a window goes away fails with BadWindow, so each try is short
# and a failed one is simply tried again.
find_window() {
    local found
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
        [[ -n $found ]] && break
        sleep 0.2
    done
    echo "$found"
}
# The first visible window of the program whose title matches the extended regular expression,
# within 20 s (or $2 tries, a fifth of a second apart). `xdotool search --name` reads the old WM_NAME property, which Qt fills in the
# locale's encoding, so in the C locale "é" never matches there; the title people see is the
# UTF-8 _NET_WM_NAME, which getwindowname prints, and which is compared byte for byte.
find_titled() {
    local candidate
    for _ in $(seq "${2:-100}"); do
        for candidate in $(xdotool search --onlyvisible --classname tagwright 2>/dev/null); do
            xdotool getwindowname "$candidate" 2>/dev/null | LC_ALL=C grep -qE "$1" &&
                echo "$candidate" && return
        done
        sleep 0.2
    done
}

# A scratch folder of the script's own, removed at its end with the programs whose pids
# `running` lists: its home/ is HOME, the config folder and the runtime folder (so that a
# running program's socket is the script's alone), and its work/ the current folder. False
# when it cannot be made.
use_scratch_home() {
    scratch=$(mktemp -d) || return 1
    running=
    trap '[[ -n $running ]] && kill $running 2>/dev/null; rm -rf "$scratch"' EXIT
    export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/config XDG_RUNTIME_DIR=$scratch/home
    export QT_QPA_PLATFORM=xcb
    mkdir -m 700 "$HOME" && mkdir "$scratch/work" && cd "$scratch/work" || return 1
}
# Starts $program with the arguments, its output added to $scratch/log, and presses Return on
# the notice until the main window shows: sets `pid` and `main` and adds the pid to `running`.
# False when no main window shows within 20 s.
start_past_notice() {
    "$program" "$@" >>"$scratch/log" 2>&1 &
    pid=$!
    running="$running $pid"
    for _ in $(seq 40); do
        sleep 0.5
        main=$(find_titled "^Tagwright " 1)
        [[ -n $main ]] && return 0
        xdotool key Return
    done
    return 1
}

# Starts an X server of the size given (1200x720) on a free display, its display number
# passed through a file in the folder given, and points DISPLAY at it; sets `x_server`. False
# when none starts. Without a window manager the server's last client leaves whenever a
# program or an X tool exits, and a server then resets itself, refusing the next client for a
# moment: -noreset keeps it as it is.
start_x_server() {
    rm -f "$2/display"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2/display" 2>/dev/null &
    x_server=$!
    local number
    for _ in $(seq 100); do
        number=""
        read -r number 2>/dev/null <"$2/display"
        [[ -n $number ]] && export DISPLAY=:$number && return 0
        sleep 0.05
    done
    return 1
}
# Starts openbox with its stock settings (kept in the folder given, whatever this machine's
# user has set) and waits until it has taken over the screen; sets `window_manager`. False
# when it does not within 5 s.
start_openbox() {
    mkdir -p "$1"
    XDG_CONFIG_HOME=$1 openbox >/dev/null 2>&1 &
    window_manager=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    return 1
}

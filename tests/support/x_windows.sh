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

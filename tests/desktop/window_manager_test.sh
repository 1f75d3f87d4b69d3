#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a virtual X server many times in a row, first under a window
# manager (openbox), then without any, and checks each start as the X server sees it:
# - the main window's frame stands in the middle of the screen (within a pixel);
# - the three palettes' frames stand edge to edge down the main window's right side,
#   Formating level with its top, then Links, then Lists;
# - the Link dialog's frame is centred too, and it and every chooser, message box, input
#   box, search and findings window the program opens is stacked above the palettes.
# The last two are checked on the first start of each round (they take a few seconds each).
#
#   window_manager_test.sh PROGRAM [STARTS_UNDER_OPENBOX] [STARTS_WITHOUT_WINDOW_MANAGER]
#
# Exits with 77 (skipped) when the X server or the X tools are not installed.
set -uo pipefail
# start_x_server and start_openbox.
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_windows.sh"
program=$1
starts_managed=${2:-18}
starts_bare=${3:-6}
screen_width=1200
screen_height=720

for tool in Xvfb openbox xdotool xwininfo xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (Debian: xvfb, openbox, xdotool, x11-utils)"
        exit 77
    fi
done

work=$(mktemp -d)
pids=()
# shellcheck disable=SC2317 # run by the trap
stop_all() {
    # Clients before the X server they talk to.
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

# An X server on a free display, its pid kept for stop_all.
start_server() {
    start_x_server "${screen_width}x${screen_height}" "$work"
    local started=$?
    pids+=("$x_server")
    return $started
}
start_window_manager() {
    start_openbox "$work/config"
    local started=$?
    pids+=("$window_manager")
    return $started
}

# The ids of the program's shown top-level windows, one a line; popup menus, tool tips and
# the native windows inside other windows left out.
shown_windows() {
    local id info parent
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        info=$(xwininfo -children -id "$id" 2>/dev/null) || continue
        grep -q 'Override Redirect State: yes' <<<"$(xwininfo -id "$id" 2>/dev/null)" &&
            continue
        # A top-level window's parent is the root or a window manager's frame, neither of
        # which is the program's.
        parent=$(sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$info")
        xprop -id "$parent" _NET_WM_PID 2>/dev/null | grep -q "= $1\$" || echo "$id"
    done
}

# The first shown window of the program with this title (an extended regular expression).
find_titled() {
    local pid=$1 title=$2 id
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2>/dev/null |
            head -1)
        [[ -n $id ]] && echo "$id" && return 0
        sleep 0.05
    done
    return 1
}

# "left top width height" of a window's outer frame, as the window manager drew it.
frame_of() {
    local info extents l=0 r=0 t=0 b=0
    info=$(xwininfo -id "$1" 2>/dev/null) || return 1
    local pattern='Absolute upper-left X: +(-?[0-9]+)[^A]*Absolute upper-left Y: +(-?[0-9]+)'
    [[ $info =~ $pattern.*Width:\ +([0-9]+).*Height:\ +([0-9]+) ]] || return 1
    local x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]} w=${BASH_REMATCH[3]} h=${BASH_REMATCH[4]}
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null)
    if [[ $extents =~ =\ ([0-9]+),\ ([0-9]+),\ ([0-9]+),\ ([0-9]+) ]]; then
        l=${BASH_REMATCH[1]} r=${BASH_REMATCH[2]} t=${BASH_REMATCH[3]} b=${BASH_REMATCH[4]}
    fi
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Waits until the frames of the given windows have stood still for a third of a second.
settle() {
    local last="" now stable=0
    for _ in $(seq 60); do
        now=""
        for id in "$@"; do now+="$(frame_of "$id") "; done
        if [[ $now == "$last" ]]; then
            stable=$((stable + 1))
            ((stable >= 3)) && return 0
        else
            stable=0
            last=$now
        fi
        sleep 0.1
    done
    return 1
}

# Whether window $1 is stacked above every window that follows it.
stacked_above() {
    local top=$1 order id
    shift
    if xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -q 'window id'; then
        # Bottom to top, as hexadecimal ids.
        order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g')
        order=$(while read -r id; do echo $((id)); done <<<"$order" | tac)
    else
        # Without a window manager the X server's own order: xwininfo lists top first.
        order=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' |
            while read -r id; do echo $((id)); done)
    fi
    # Top first: the window must come before every other.
    local position=0 top_position=-1 others=()
    for id in $order; do
        [[ $id == "$top" ]] && top_position=$position
        for other in "$@"; do
            [[ $id == "$other" ]] && others+=("$position")
        done
        position=$((position + 1))
    done
    ((top_position >= 0)) || return 1
    for other in "${others[@]}"; do
        ((other > top_position)) || return 1
    done
    return 0
}

# Runs the keys (or, with "click X Y", a click) in the program and checks that the window it
# opens stands above the palettes; then closes it with Escape. Optionally checks that the
# window's frame is centred on the screen.
check_opened() {
    local what=$1 pid=$2 main=$3 centred=$4
    shift 4
    local palettes=("${palette_ids[@]}") before opened="" id
    before=$(shown_windows "$pid")
    if [[ $1 == click ]]; then
        xdotool mousemove "$2" "$3" click 1
    else
        xdotool windowfocus "$main" 2>/dev/null; sleep 0.1
        xdotool key --clearmodifiers "$@"
    fi
    for _ in $(seq 100); do
        for id in $(shown_windows "$pid"); do
            grep -qx "$id" <<<"$before" || opened=$id
        done
        [[ -n $opened ]] && break
        sleep 0.05
    done
    if [[ -z $opened ]]; then
        fail "$round start $start: the $what did not open"
        return
    fi
    settle "$opened" "${palettes[@]}" || fail "$round start $start: the $what kept moving"
    stacked_above "$opened" "${palettes[@]}" ||
        fail "$round start $start: a palette stands above the $what"
    [[ $centred == centred ]] && check_centred "$what" "$(frame_of "$opened")"
    xdotool windowfocus "$opened" 2>/dev/null; sleep 0.1
    xdotool key Escape
    for _ in $(seq 100); do
        shown_windows "$pid" | grep -qx "$opened" || return 0
        sleep 0.05
    done
    fail "$round start $start: the $what did not close on Escape"
}

within_one() {
    local difference=$(($1 - $2))
    ((difference >= -1 && difference <= 1))
}

# Checks that a frame ("left top width height") stands in the middle of the screen.
check_centred() {
    local left top width height
    read -r left top width height <<<"$2"
    if ! within_one "$left" $(((screen_width - width) / 2)) ||
        ! within_one "$top" $(((screen_height - height) / 2)); then
        fail "$round start $start: the $1's frame ${width}x$height is at $left,$top, not centred"
    fi
}

# One start of the program: presses OK on the notice, then checks the places.
check_start() {
    local home
    home=$(mktemp -d "$work/home.XXXX")
    HOME=$home XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb "$program" >"$home/log" 2>&1 &
    local pid=$!
    # The notice is the only window before the main window; its OK button is at
    # (2250, 4200) twips in its client area, 83 by 35 pixels, inside a one-pixel border.
    local notice="" info x y
    for _ in $(seq 200); do
        notice=$(shown_windows "$pid" | head -1)
        [[ -n $notice ]] && break
        sleep 0.05
    done
    if [[ -z $notice ]]; then
        fail "$round start $start: no notice appeared; the program said:"
        sed 's/^/    /' "$home/log"
        kill "$pid" 2>/dev/null
        return
    fi
    settle "$notice"
    info=$(xwininfo -id "$notice")
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    xdotool mousemove $((x + 1 + 150 + 41)) $((y + 1 + 280 + 17)) click 1

    local ids=() title id
    for title in '^Tagwright $' '^Formating$' '^Links$' '^Lists$'; do
        if ! id=$(find_titled "$pid" "$title"); then
            fail "$round start $start: no window titled $title"
            kill "$pid"
            return
        fi
        ids+=("$id")
    done
    palette_ids=("${ids[@]:1}")
    settle "${ids[@]}" || fail "$round start $start: the windows kept moving"

    local frames=()
    for id in "${ids[@]}"; do frames+=("$(frame_of "$id")"); done
    check_centred "main window" "${frames[0]}"
    local main_left main_top main_width
    read -r main_left main_top main_width _ <<<"${frames[0]}"
    # Down the main window's right edge, each palette's frame on the one above it.
    local expected_left=$((main_left + main_width)) expected_top=$main_top
    local names=(Formating Links Lists) left top width height
    for i in 0 1 2; do
        read -r left top width height <<<"${frames[i + 1]}"
        if ((i == 0)); then
            if ! within_one "$left" "$expected_left" || ! within_one "$top" "$expected_top"; then
                fail "$round start $start: the Formating palette's frame is at $left,$top," \
                    "not at the main window's top right corner $expected_left,$expected_top"
            fi
        elif ((left != expected_left || top != expected_top)); then
            fail "$round start $start: the ${names[i]} palette's frame is at $left,$top," \
                "not at $expected_left,$expected_top below the ${names[i - 1]} palette"
        fi
        expected_left=$left
        expected_top=$((top + height))
    done
    echo "$round start $start: main ${frames[0]}; palettes ${frames[1]} | ${frames[2]} | ${frames[3]}"

    if ((start == 1)); then
        local links_left links_top
        read -r links_left links_top < <(xwininfo -id "${ids[2]}" |
            sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' ')
        check_opened "Open chooser" "$pid" "${ids[0]}" any ctrl+o
        check_opened "font chooser" "$pid" "${ids[0]}" any ctrl+f
        check_opened "colour chooser" "$pid" "${ids[0]}" any alt+w t e
        check_opened "message box" "$pid" "${ids[0]}" any ctrl+n
        check_opened "Find window" "$pid" "${ids[0]}" any ctrl+shift+f
        check_opened "Replace window" "$pid" "${ids[0]}" any ctrl+h
        check_opened "Go to Line box" "$pid" "${ids[0]}" any ctrl+g
        check_opened "Check HTML window" "$pid" "${ids[0]}" any F9
        # The Links palette's "Anchor" and "Link" buttons, 56 by 23 pixels at 112,0 and 0,0.
        check_opened "Anchor input box" "$pid" "${ids[0]}" any \
            click $((links_left + 112 + 26)) $((links_top + 11))
        check_opened "Link dialog" "$pid" "${ids[0]}" centred \
            click $((links_left + 26)) $((links_top + 11))
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
}

run_round() {
    round=$1
    local starts=$2 before=$failures
    for ((start = 1; start <= starts; start++)); do
        check_start
    done
    echo "$round: $((failures - before)) faults in $starts starts"
}

if ! start_server; then
    echo "SKIP: no X server could be started"
    exit 77
fi
if ! start_window_manager; then
    echo "SKIP: openbox did not start"
    exit 77
fi
run_round openbox "$starts_managed"
stop_all

start_server || { fail "the second X server did not start"; exit 1; }
run_round "no window manager" "$starts_bare"

((failures == 0)) && echo "all starts placed as they should be"
((failures == 0))

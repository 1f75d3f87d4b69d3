#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A timed run on a virtual X server: `tagwright FILE` handed to a running program until the
# window shows the file, against a fresh start with that file (its notice answered at once).
# The window title is polled through xdotool, which adds some milliseconds to both.
# Usage: bench/hand_over_timing.sh build/tagwright
set -u
program=$1
[[ -n ${ON_X:-} ]] || ON_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
s=$(mktemp -d); mkdir -m 700 $s/h; cd $s
export HOME=$s/h XDG_CONFIG_HOME=$s/h/c XDG_RUNTIME_DIR=$s/h QT_QPA_PLATFORM=xcb
for n in 1 2 3 4 5 6; do printf '<P>%s</P>\r\n' $n > f$n.html; done
titled() { xdotool search --onlyvisible --name "^Tagwright $s/$1\$" 2>/dev/null | head -1; }
now() { date +%s%N; }
for round in 1 2 3; do
  t0=$(now); "$program" --new-instance f1.html >/dev/null 2>&1 & pid=$!
  until [[ -n $(titled f1.html) ]]; do xdotool key Return 2>/dev/null; sleep 0.01; done
  t1=$(now); echo "fresh start: $(( (t1-t0)/1000000 )) ms"
  kill $pid; wait $pid 2>/dev/null
done
"$program" f2.html >/dev/null 2>&1 & pid=$!
until [[ -n $(titled f2.html) ]]; do xdotool key Return 2>/dev/null; sleep 0.05; done
for n in 3 4 5 6; do
  t0=$(now); "$program" f$n.html; until [[ -n $(titled f$n.html) ]]; do sleep 0.005; done
  t1=$(now); echo "hand-over: $(( (t1-t0)/1000000 )) ms"
done
kill $pid; rm -rf $s

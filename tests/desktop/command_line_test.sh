#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program as a user would from a terminal without any display: --help and
# --version answer on standard output, a misuse is told on standard error with exit status
# 2, and a start without a display says in one line that it needs a graphical session; in
# German, too, when the user's language is.
set -uo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the program without any display; sets status, out and err.
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" "${arguments[@]}" \
        >"$scratch/out" 2>"$scratch/err"
    status=$?
    out=$(cat "$scratch/out")
    err=$(cat "$scratch/err")
}

arguments=(--version)
run
[[ $status == 0 ]] || fail "--version exits $status"
printf 'Tagwright 1.3\n' | cmp -s - "$scratch/out" || fail "--version prints '$out'"
[[ -z $err ]] || fail "--version writes to standard error: $err"

arguments=(--help)
run
[[ $status == 0 ]] || fail "--help exits $status"
[[ $out == "Usage: tagwright [--new-instance] [FILE...]"* ]] || fail "--help prints '$out'"
[[ $out == *--version* ]] || fail "--help does not mention --version"
[[ $out == *--new-instance* ]] || fail "--help does not mention --new-instance"
[[ -z $err ]] || fail "--help writes to standard error: $err"

for misuse in "--bogus" "-x page.html" "a.html --new-instance=no"; do
    read -ra arguments <<<"$misuse"
    run
    [[ $status == 2 ]] || fail "'$misuse' exits $status"
    [[ -z $out ]] || fail "'$misuse' writes to standard output: $out"
    first=$(head -n 1 "$scratch/err")
    [[ $first == "tagwright: "* ]] || fail "'$misuse' first says '$first'"
    [[ $err == *"Usage: tagwright [--new-instance] [FILE...]"* ]] || fail "'$misuse' shows no usage"
done

for platform in "" xcb wayland; do
    arguments=(page.html)
    if [[ -n $platform ]]; then
        run QT_QPA_PLATFORM=$platform
    else
        run
    fi
    [[ $status != 0 ]] || fail "no display ($platform) exits 0"
    [[ $(wc -l <"$scratch/err") == 1 ]] || fail "no display ($platform) says: $err"
    [[ $err == *"graphical session"* ]] || fail "no display ($platform) says: $err"
    [[ ! -e page.html ]] || fail "no display ($platform) created the file"
done

# The same answers in the user's language.
arguments=(--help)
run LANGUAGE=de
[[ $status == 0 && $out == "Aufruf: tagwright [--new-instance] [DATEI...]"* ]] ||
    fail "German --help prints '$out'"
arguments=(--bogus)
run LANGUAGE=de
[[ $(head -n 1 "$scratch/err") == "tagwright: unbekannte Option --bogus" ]] ||
    fail "a German misuse says '$err'"
arguments=(page.html)
run LANGUAGE=de
[[ $err == *"braucht eine grafische Sitzung"* ]] || fail "German without a display says: $err"

((failures == 0)) && echo "the command line answers as it should"
exit $((failures > 0))

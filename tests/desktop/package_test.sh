#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build folder and checks its files and its control
# fields, the dependencies among them as dpkg-shlibdeps worked them out, the program's
# hardening, and that lintian finds nothing that an override with its reason does not answer.
set -euo pipefail
build=$1
# "sanitized" for the AddressSanitizer build, which leaves _FORTIFY_SOURCE out (ASan replaces
# the functions it would check); never a build that is shipped.
kind=${2:-hardened}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
debs=("$out"/tagwright_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || {
    echo "FAIL: expected one tagwright_*.deb, got: ${debs[*]}"
    exit 1
}
deb=${debs[0]}
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

id=org.tagwright.Tagwright
expected=(
    ./usr/bin/tagwright
    "./usr/share/applications/$id.desktop"
    "./usr/share/metainfo/$id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$id.svg"
    ./usr/share/doc/tagwright/copyright
    ./usr/share/doc/tagwright/changelog.gz
    ./usr/share/man/man1/tagwright.1.gz
    ./usr/share/lintian/overrides/tagwright
    ./usr/share/tagwright/translations/tagwright_de.qm
)
for side in 16 24 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${side}x${side}/apps/$id.png")
done
# Every file and nothing else: no headers, libraries or test programs slip in.
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if ! diff -u <(printf '%s\n' "${expected[@]}" | sort) <(echo "$files"); then
    fail "the package's files differ from the expected ones (- expected, + packaged)"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tagwright ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == editors ]] || fail "Section is '$(field Section)'"
[[ $(field Architecture) == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@]+@[^\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[[ $(field Description | head -1) == *HTML* ]] || fail "Description is '$(field Description)'"
[[ $(field Description | wc -l) -gt 1 ]] || fail "Description has no long text"

depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libtidy5deb1; do
    # A name in the list, with or without a version, never a prefix of a longer name.
    [[ ", $depends," =~ ,\ "$library"[\ ,] ]] || fail "Depends lacks $library: $depends"
done

# The program as Debian hardens it: lintian checks for PIE, RELRO, BIND_NOW and the fortified
# functions, but not for the stack protector, nor that the sections Debian strips are gone.
program=$out/tagwright
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/tagwright >"$program"
# Read whole first: grep -q would end a pipe early, which pipefail takes for a failure.
symbols=$(readelf --dyn-syms -W "$program")
grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "the program is built without a stack protector"
sections=$(readelf -S -W "$program")
for section in .comment .note; do
    if grep -qF "] $section " <<<"$sections"; then
        fail "the program keeps its $section section"
    fi
done

# Every override says why, in a comment just above it.
overrides=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/lintian/overrides/tagwright)
unexplained=$(awk '/^[^#[:space:]]/ && previous !~ /^#/ { print } { previous = $0 }' <<<"$overrides")
[[ -z $unexplained ]] || fail "lintian overrides without a reason above them: $unexplained"

# Debian's own checker, with every tag it knows, pedantic and experimental ones too: it must
# report nothing that an override does not answer. lintian complains when run as root, which CI
# is, on standard error only.
not_applicable=()
[[ $kind == sanitized ]] && not_applicable=(--suppress-tags hardening-no-fortify-functions)
if ! lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
    --fail-on error,warning,info,pedantic,experimental "${not_applicable[@]}" "$deb" \
    >"$out/lintian.log" 2>"$out/lintian.err" || [[ -s $out/lintian.log ]]; then
    cat "$out/lintian.log" "$out/lintian.err"
    fail "lintian reports the package"
fi

((failures == 0)) && echo "$(basename "$deb"): files and control fields as expected"
exit $((failures > 0))

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root as it would go under /usr and checks what lands
# there: the program, the desktop entry, the icon sizes and the AppStream metainfo, the
# last three with the freedesktop and AppStream validators.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
id=org.tagwright.Tagwright
share=$root/usr/share
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[[ -x $root/usr/bin/tagwright ]] || fail "no program in /usr/bin"

entry=$share/applications/$id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
# A file manager hands the program the one file to open.
grep -qx 'Exec=tagwright %f' "$entry" || fail "Exec is not 'tagwright %f'"
grep -qx "Icon=$id" "$entry" || fail "Icon is not $id"

appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the metainfo"
# The tree as a whole: the metainfo's launchable names a desktop entry that is there, with an
# icon that is there.
appstreamcli validate-tree --no-net "$root/usr" || fail "appstreamcli rejects the install tree"

grep -q '<svg' "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
png_size() {
    # Width and height from the PNG's header chunk.
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
for side in 16 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${side}x${side}/apps/$id.png
    if [[ ! -f $png ]]; then
        fail "no ${side}x${side} icon"
    elif [[ $(png_size "$png") != "${side}x${side}" ]]; then
        fail "the ${side}x${side} icon is $(png_size "$png")"
    fi
done

((failures == 0)) && echo "install tree is complete and valid"
exit $((failures > 0))

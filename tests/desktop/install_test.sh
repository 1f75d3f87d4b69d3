#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch root as it would go under /usr and checks what lands
# there: the program, the desktop entry, the icon sizes and the AppStream metainfo, the
# last three with the freedesktop and AppStream validators, and the metainfo's releases
# against the Debian changelog.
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

# AppStream's validator, with its pedantic hints too: it must find nothing to say, for it exits
# with success on anything short of an error. The one hint let through: the ID's capital T. The
# ID names the desktop entry that people's own file associations point at, and a new ID would
# make software centres take Tagwright for another program.
appstream_clean() {
    local what=$1
    shift
    local report
    if ! report=$(appstreamcli "$@" --pedantic --explain --no-net 2>&1) ||
        grep '^[EWIP]: ' <<<"$report" | grep -vq ': cid-contains-uppercase-letter '; then
        echo "$report"
        fail "appstreamcli finds fault with $what"
    fi
}
metainfo=$share/metainfo/$id.metainfo.xml
appstream_clean "the metainfo" validate "$metainfo"
# The tree as a whole: the metainfo's launchable names a desktop entry that is there, with an
# icon that is there.
appstream_clean "the install tree" validate-tree "$root/usr"

# A release in the metainfo for each entry of the Debian changelog, newest first, on the same
# day, the newest being the version the program tells.
changelog=$(mktemp)
zcat "$share/doc/tagwright/changelog.gz" >"$changelog"
expected_releases=$(dpkg-parsechangelog -l "$changelog" --all --format rfc822 |
    while IFS=': ' read -r field value; do
        case $field in
        # The upstream version: no epoch, no Debian revision.
        Version) version=${value#*:} && version=${version%-*} ;;
        Timestamp) echo "$version $(date -u -d "@$value" +%F)" ;;
        esac
    done)
rm -f "$changelog"
releases=$({ grep -o '<release [^>]*>' "$metainfo" || true; } |
    sed -E 's/.*version="([^"]*)".*date="([^"]*)".*/\1 \2/')
[[ -n $expected_releases && $releases == "$expected_releases" ]] ||
    fail "the metainfo's releases ($releases) are not the changelog's ($expected_releases)"
newest=$(head -1 <<<"$releases" | cut -d' ' -f1)
[[ $("$root/usr/bin/tagwright" --version) == "Tagwright $newest" ]] ||
    fail "the program's version is not the newest release, $newest"
# The screenshots and the homepage are on the maintainer's site, over https.
grep -q '<url type="homepage">https://[^<]*</url>' "$metainfo" || fail "no https homepage"
[[ $(grep -c '<image>https://[^<]*\.png</image>' "$metainfo") -ge 2 ]] ||
    fail "the metainfo lacks the README's two screenshots"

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

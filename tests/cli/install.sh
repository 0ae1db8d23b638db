#!/usr/bin/env bash
# `cmake --install`: the binaries, the resources, the icons, the .desktop file and the AppStream
# metainfo under the prefix, both files valid, and the installed game reading its resources
# from there without --resources.
set -u
build="$1/.."
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
prefix="$tmp/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  fail "install:" "$(cat "$tmp/install.log")"; finish
fi
id=com.zendrix.Bantovelle
for f in bin/bantovelle bin/bantovelle-editor share/bantovelle/Resources/Levels/1.json \
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/512x512/apps/$id.png; do
  [[ -e "$prefix/$f" ]] || fail "not installed: $f"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    fail "metainfo:" "$(cat "$tmp/as.log")"
else
  echo "appstreamcli is missing (apt-get install appstream): metainfo not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the .desktop file"
fi

# The installed levels are the ones played: one changed after installing shows in the log.
sed -i 's/"NumberOfMoves": *[0-9]*/"NumberOfMoves": 7/' "$prefix/share/bantovelle/Resources/Levels/1.json"
(cd "$tmp" && BANTOVELLE_DATA_DIR="$tmp/data" "$prefix/bin/bantovelle" --headless --level 1 --frames 70 >"$tmp/out" 2>"$tmp/err")
if ! grep -q '"event":"level_built","level":1,.*"moves":7' "$tmp/out"; then
  fail "the installed game did not read its installed levels:" "$(cat "$tmp/out" "$tmp/err")"
fi
finish

#!/usr/bin/env bash
# The same replay gives the same event log, byte for byte, from the desktop's game and from the
# browser build's game under node.
#   tests/web/replay_compare.sh NATIVE_BIN_DIR WEB_BIN_DIR
set -u
native="$1/bantovelle"
web=(node --no-experimental-fetch "$2/bantovelle.js")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
compare() {  # name args...
  local name=$1
  shift
  rm -rf "$tmp/native-data" "$tmp/web-data"
  BANTOVELLE_DATA_DIR="$tmp/native-data" "$native" --headless "$@" >"$tmp/native.log" 2>&1
  BANTOVELLE_DATA_DIR="$tmp/web-data" "${web[@]}" --headless "$@" >"$tmp/web.log" 2>&1
  if [[ -s "$tmp/native.log" ]] && cmp -s "$tmp/native.log" "$tmp/web.log"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $name: the logs differ"
    diff "$tmp/native.log" "$tmp/web.log" | head -20
  fi
}
replays=tests/fixtures/replays
for replay in "$replays"/level*.replay; do
  name=$(basename "$replay" .replay)
  level=${name#level}
  level=${level%%_*}
  compare "$name" --level "$level" --replay "$replay"
  compare "$name, ads never" --level "$level" --ads never --replay "$replay"
done
# Whole attempts through the views: home, next level, the revive offer, the hint, the pause.
compare "home, play" --replay "$replays/home_play.replay" --seconds 2.5
compare "home, links" --replay "$replays/home_links.replay" --seconds 2
compare "level 1 to level 2" --replay "$replays/flow_level1_to_level2.replay" --seconds 9
compare "revived" --level 1 --ads ready --replay "$replays/flow_revive.replay" --seconds 16
compare "revive skipped" --level 1 --ads ready --replay "$replays/flow_revive_skipped.replay" --seconds 13
compare "hint" --level 1 --ads ready --replay "$replays/flow_hint.replay" --seconds 9
compare "pause" --level 1 --replay "$replays/flow_pause.replay" --seconds 9
compare "home, 120 frames" --frames 120
compare "level file 3, 5 seconds" --level-file Assets/_Bantovelle/Resources/Levels/3.json --seconds 5
echo "replays: $passed passed, $failed failed"
((failed == 0))

#!/usr/bin/env bash
# The game binary's command line: help, version, usage errors, headless runs.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
contains() {  # name file text
  if ! grep -qF -- "$3" "$2"; then fail "$1: '$3' not in $2:" "$(cat "$2")"; fi
}

run help 0 "$bin" --help
contains help "$tmp/out" "--headless"
contains help "$tmp/out" "--prefs"
run version 0 "$bin" --version
contains version "$tmp/out" "bantovelle "
run unknown-option 2 "$bin" --no-such-option
run bad-ads-mode 2 "$bin" --ads sometimes
run bad-prefs-mode 2 "$bin" --prefs disk
run level-and-file 2 "$bin" --level 1 --level-file "$0"

printf '1 down 0 0\n2 sideways 0 0\n' >"$tmp/bad.replay"
run bad-replay 1 "$bin" --headless --replay "$tmp/bad.replay" --frames 5
contains bad-replay "$tmp/err" "line 2:"

# The window too draws N frames and closes by itself (here on SDL's dummy drivers); the
# third frame is past the point where the sound card opens.
run window-frames 0 "$bin" --frames 3
run window-no-frames 0 "$bin" --frames 0

run home-frames 0 "$bin" --headless --frames 3
contains home-frames "$tmp/out" '{"frame":0,"event":"scene","name":"Home"}'

# A replay on a starter level: completed, and the same log byte for byte on a second run.
replays=tests/fixtures/replays
rm -rf "$BANTOVELLE_DATA_DIR"
run replay-complete 0 "$bin" --headless --level 1 --replay "$replays/level1_bank_then_complete.replay"
cp "$tmp/out" "$tmp/first.log"
contains replay-complete "$tmp/out" '"event":"judged","percent":100,"outcome":"retry"'
contains replay-complete "$tmp/out" '"event":"judged","percent":50,"outcome":"completed"'
rm -rf "$BANTOVELLE_DATA_DIR"  # the same start: a first run
run replay-again 0 "$bin" --headless --level 1 --replay "$replays/level1_bank_then_complete.replay"
if ! cmp -s "$tmp/first.log" "$tmp/out"; then fail "replay-again: logs differ"; fi
# --level N is a testing level: the saved level stays where it was.
if grep -q '"event":"saved_level","value":2' "$tmp/out"; then fail "testing level advanced the saved level"; fi

run replay-lost 0 "$bin" --headless --level 1 --ads never --replay "$replays/level1_three_misses.replay"
contains replay-lost "$tmp/out" '"outcome":"died"'
contains replay-lost "$tmp/out" '"event":"state","value":"Ingame_GameOver"'

# A level file from anywhere, and one that cannot be built.
cp Assets/_Bantovelle/Resources/Levels/2.json "$tmp/two.json"
run level-file 0 "$bin" --headless --level-file "$tmp/two.json" --seconds 2
contains level-file "$tmp/out" '"event":"level_built"'
printf '{"ListObstacleData":[{"ObstacleID":"Obstacle_99"}]}' >"$tmp/bad.json"
run level-file-bad 0 "$bin" --headless --level-file "$tmp/bad.json"
contains level-file-bad "$tmp/out" '"event":"level_failed"'
contains level-file-bad "$tmp/out" 'Obstacle_99'
if grep -q '"event":"hit"' "$tmp/out"; then fail "bad level placed objects"; fi

# Settings in memory: the same run, and nothing written to the data folder.
run prefs-memory 0 env BANTOVELLE_DATA_DIR="$tmp/batch" "$bin" --headless --prefs memory --level 1 \
  --replay "$replays/level1_bank_then_complete.replay"
if ! cmp -s "$tmp/first.log" "$tmp/out"; then fail "prefs-memory: log differs"; fi
if [[ -e "$tmp/batch/prefs.json" ]]; then fail "prefs-memory: wrote prefs.json"; fi
# A completed level takes a screenshot: in memory runs it is the run's own, outside the folder.
run prefs-memory-shot 0 env BANTOVELLE_DATA_DIR="$tmp/batch" "$bin" --headless --prefs memory \
  --replay "$replays/flow_level1_to_level2.replay" --seconds 9
contains prefs-memory-shot "$tmp/out" '"event":"screenshot"'
if [[ -n "$(ls -A "$tmp/batch" 2>/dev/null)" ]]; then
  fail "prefs-memory-shot: wrote into the data folder:" "$(ls -A "$tmp/batch")"
fi
if compgen -G "${TMPDIR:-/tmp}/bantovelle-[0-9]*-screenshot.png" | grep -q .; then
  ls "${TMPDIR:-/tmp}"/bantovelle-[0-9]*-screenshot.png | while read -r f; do
    pid=${f##*/bantovelle-}; pid=${pid%%-*}
    if ! kill -0 "$pid" 2>/dev/null; then fail "prefs-memory-shot: left $f behind"; fi
  done
fi

# The window too keeps nothing there for the next start (sounds, fonts) then.
mkdir -p "$tmp/started-here"
run prefs-memory-window 0 env BANTOVELLE_DATA_DIR="$tmp/batch-window" bash -c \
  'cd "$1" && exec "$2" --prefs memory --frames 30' _ "$tmp/started-here" "$(cd "$(dirname "$bin")" && pwd)/bantovelle"
if [[ -n "$(ls -A "$tmp/started-here")" ]]; then
  fail "prefs-memory-window: wrote into the folder it started in:" "$(ls -A "$tmp/started-here")"
fi
if [[ -e "$tmp/batch-window" ]]; then
  fail "prefs-memory-window: wrote into the data folder:" "$(ls -A "$tmp/batch-window")"
fi

# A data folder that cannot be used saves nothing, and says so at every write.
run data-dir-unusable 0 "$bin" --headless --data-dir /etc/passwd --resources tests/fixtures/starter \
  --replay "$replays/flow_level1_to_level2.replay" --seconds 9
if grep -q '"event":"saved_level"' "$tmp/out"; then fail "data-dir-unusable: told saved_level"; fi
contains data-dir-unusable "$tmp/out" '"event":"save_failed","key":"ZENDRIX_SAVED_LEVEL","value":2'
run prefs-file 0 env BANTOVELLE_DATA_DIR="$tmp/durable" "$bin" --headless --level 1 --frames 120
if [[ ! -e "$tmp/durable/prefs.json" ]]; then fail "prefs-file: no prefs.json"; fi

# Hostile input: each of these ends at once (the timeout only guards against a hang) with a
# clear message or the right outcome.
guard() { timeout 20 "$@"; }
printf '100 down 0 -3\n101 move 0 1e30\n102 up 0 1e30\n' >"$tmp/far.replay"
run far-drag 0 guard "$bin" --headless --level 1 --replay "$tmp/far.replay" --frames 200
contains far-drag "$tmp/out" '"event":"launch","x":0,"y":-3,"dx":0,"dy":1'
: >"$tmp/empty.json"
rm -rf "$tmp/keep"
run empty-level-file 0 guard "$bin" --headless --data-dir "$tmp/keep" --level-file "$tmp/empty.json" \
  --replay "$replays/level1_bank_then_complete.replay"
contains empty-level-file "$tmp/out" '"event":"level_failed","level":1,"reason":"the text is empty'
if grep -q '"event":"saved_level","value":2' "$tmp/out"; then fail "empty level file advanced the saved level"; fi
run replay-device 1 guard "$bin" --headless --replay /dev/zero
contains replay-device "$tmp/err" 'cannot read "/dev/zero": it is a character device, and a replay must be a regular file'
run level-file-device 1 guard "$bin" --headless --level-file /dev/zero
contains level-file-device "$tmp/err" 'a level file must be a regular file'
truncate -s 2G "$tmp/sparse.json"
run level-file-huge 1 guard "$bin" --headless --level-file "$tmp/sparse.json"
contains level-file-huge "$tmp/err" 'it is 2147483648 bytes, more than a level file may hold (1 MiB)'
rm -f "$tmp/sparse.json"
for kind in pipe device; do
  rm -rf "$tmp/odd"; mkdir -p "$tmp/odd"
  if [[ $kind == pipe ]]; then mkfifo "$tmp/odd/prefs.json"; else ln -s /dev/zero "$tmp/odd/prefs.json"; fi
  run "prefs-$kind" 0 guard "$bin" --headless --data-dir "$tmp/odd" --level 1 --frames 70
  contains "prefs-$kind" "$tmp/err" 'is damaged'
  contains "prefs-$kind" "$tmp/out" '"event":"level_built"'
done
{ printf '1 down 0 0\n2 '; head -c 3000000 /dev/zero | tr '\0' 'x'; printf ' 0 0\n'; } >"$tmp/long.replay"
run replay-long-line 1 guard "$bin" --headless --replay "$tmp/long.replay"
contains replay-long-line "$tmp/err" "... (3000000 bytes in all)"
if (( $(wc -c <"$tmp/err") > 300 )); then fail "replay-long-line: $(wc -c <"$tmp/err") bytes of message"; fi
# A button's name comes back short and escaped, whatever its length and bytes.
{ printf '10 click '; head -c 1000000 /dev/zero | tr '\0' 'x'; printf '\033[31m\n'; } >"$tmp/click.replay"
run replay-long-click 1 guard "$bin" --headless --replay "$tmp/click.replay" --frames 20
contains replay-long-click "$tmp/err" "no active button named 'xxx"
if (( $(wc -c <"$tmp/err") > 300 )); then fail "replay-long-click: $(wc -c <"$tmp/err") bytes of message"; fi
if grep -q $'\033' "$tmp/err"; then fail "replay-long-click: an escape sequence passed through"; fi
# A level file whose bad token holds invalid bytes: the event line is still UTF-8 JSON.
{ printf '{"NumberOfMoves": 1, "Note": "'; head -c 100000 /dev/zero | tr '\0' 'e'; printf '\377\033]0;x\007"}'; } >"$tmp/bytes.json"
run level-file-bytes 0 guard "$bin" --headless --level-file "$tmp/bytes.json" --frames 90
contains level-file-bytes "$tmp/out" '"event":"level_failed"'
if ! iconv -f UTF-8 -t UTF-8 "$tmp/out" >/dev/null 2>&1; then fail "level-file-bytes: the log is not UTF-8"; fi
if (( $(grep '"level_failed"' "$tmp/out" | wc -c) > 400 )); then fail "level-file-bytes: a long reason"; fi
mkfifo "$tmp/record.fifo"
run record-fifo 1 guard "$bin" --record "$tmp/record.fifo"
contains record-fifo "$tmp/err" 'it must be a regular file'
run seconds-nan 2 "$bin" --headless --seconds nan
contains seconds-nan "$tmp/err" '--seconds: a number of seconds from 0 up, got nan'
run seconds-huge 2 "$bin" --headless --seconds 1e300
contains seconds-huge "$tmp/err" '--seconds: a number of seconds from 0 up, got 1e300'
run frames-huge 2 "$bin" --headless --frames 9223372036854775808
contains frames-huge "$tmp/err" '--frames: a number of frames from 0 up, got 9223372036854775808'
run level-zero 2 "$bin" --headless --level 0
contains level-zero "$tmp/err" '--level: a level number from 1 up, got 0'
run data-dir-empty 2 "$bin" --headless --data-dir ""
contains data-dir-empty "$tmp/err" '--data-dir: a folder for saved progress, got nothing'

finish

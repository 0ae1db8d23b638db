#!/usr/bin/env bash
# The first minutes of a new player, replayed headless: slips of the finger and presses that
# must never place or launch the ball; the tutorial's lifetime and the tips over runs on one
# data folder.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
replays=tests/fixtures/replays
program=("$bin" --headless)
resources=tests/fixtures/starter

# A wiggle, an aim taken back into the dead zone, presses outside the screen, on the banner,
# on a reflect object and on the pause button: not one launches; then a real shot does.
run slips 0 --prefs memory --level 1 --ads ready --replay "$replays/level1_slips.replay" --frames 300
count slips '"event":"launch"' 1
has slips '{"frame":262,"event":"launch","x":0,"y":-3,"dx":0,"dy":-1,"moves_left":2}'
has slips '{"frame":160,"event":"place_refused","x":2.9,"y":0,"reason":"outside"}'
has slips '{"frame":170,"event":"place_refused","x":0,"y":5.3,"reason":"outside"}'
has slips '{"frame":180,"event":"place_refused","x":1.5,"y":4.6000004,"reason":"banner"}'
has slips '{"frame":190,"event":"place_refused","x":0,"y":2,"reason":"object"}'
has slips '{"frame":190,"event":"sound","clip":"refused"}'
has slips '"frame":200,"event":"place_refused","x":-2.28125,"y":3.8359375,"reason":"button"}'
# Only the press on the object is answered with the sound; a press the pause view takes is
# never the field's.
count slips '"clip":"refused"' 1
count slips '"event":"place_refused"' 5

# On a fresh data folder level 1 teaches: the tutorial shows when the level stands and goes at
# the first launch. A lost attempt completes nothing, so the next run teaches again; once a
# level is completed it never shows again, and the level's obstacle gets its tip instead, once.
rm -rf "$BANTOVELLE_DATA_DIR"
run lost 0 --level 1 --replay "$replays/level1_three_misses.replay"
has lost '{"frame":60,"event":"view","name":"tutorial","shown":true}'
has lost '{"frame":118,"event":"view","name":"tutorial","shown":false}'
lacks lost '"name":"tip"'
run won 0 --level 1 --replay "$replays/level1_bank_then_complete.replay"
has won '{"frame":60,"event":"view","name":"tutorial","shown":true}'
has won '"event":"state","value":"Ingame_CompletedLevel"'
run taught 0 --level 1 --replay "$replays/level1_bank_then_complete.replay"
lacks taught '"name":"tutorial"'
has taught '{"frame":60,"event":"view","name":"tip","shown":true}'
run tipped 0 --level 1 --replay "$replays/level1_bank_then_complete.replay"
lacks tipped '"name":"tutorial"'
lacks tipped '"name":"tip"'
grep -qF '"ZENDRIX_TIP_SHOWN_obstacle": 1' "$BANTOVELLE_DATA_DIR/prefs.json" ||
  fail "the obstacle's tip is not kept in the preferences"

# A testing level other than 1 completed first ends the tutorial too.
rm -rf "$BANTOVELLE_DATA_DIR"
run other 0 --level 2 --replay "$replays/level2_one_shot.replay"
has other '"event":"state","value":"Ingame_CompletedLevel"'
run after-other 0 --level 1 --replay "$replays/level1_three_misses.replay"
lacks after-other '"name":"tutorial"'

finish

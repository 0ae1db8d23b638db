#!/usr/bin/env bash
# Stars and the level select, replayed headless over a small level pack of our own
# (tests/fixtures/stars): a replay for each number of stars, a revived attempt, replaying an
# earlier level from the level select (the saved level stays, the game goes on from there), the
# best kept over restarts and never lowered, and a locked level that cannot be chosen.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
pack=tests/fixtures/stars
replays=tests/fixtures/replays
prefs="$BANTOVELLE_DATA_DIR/prefs.json"
program=("$bin" --headless)
resources="$pack"
stored() {  # name key value: the preferences file holds key = value
  if ! grep -qF -- "\"$2\": $3" "$prefs"; then
    fail "$1: wanted $2 = $3 in:" "$(cat "$prefs")"
  fi
}
fresh() {  # an empty data folder, or one whose saved level is $1
  rm -rf "$BANTOVELLE_DATA_DIR"; mkdir -p "$BANTOVELLE_DATA_DIR"
  if [[ $# == 1 ]]; then printf '{"ZENDRIX_SAVED_LEVEL": %s}\n' "$1" >"$prefs"; fi
}

# One replay for each number of stars, told in the frame the level is completed.
while read -r name level ads line; do
  fresh
  run "$name" 0 --level "$level" --ads "$ads" --replay "$replays/$name.replay" --seconds 14
  has "$name" "$line"
done <<'CASES'
stars_three 1 off {"frame":128,"event":"stars","level":1,"value":3,"best":3}
stars_two_cleared 1 off {"frame":218,"event":"stars","level":1,"value":2,"best":2}
stars_two_spare 2 off {"frame":128,"event":"stars","level":2,"value":2,"best":2}
stars_one 2 off {"frame":218,"event":"stars","level":2,"value":1,"best":1}
stars_revived 3 ready {"frame":728,"event":"stars","level":3,"value":1,"best":1}
CASES

# The stars are told only for a completed level.
fresh
head -n 8 "$replays/stars_revived.replay" >"$tmp/lost.replay"  # the two misses
run lost 0 --level 3 --ads off --replay "$tmp/lost.replay" --seconds 5
has lost '"value":"Ingame_GameOver"'
lacks lost '"event":"stars"'

# A new player: play from home, level 1 with two stars, the saved level goes to 2.
fresh
run first-play 0 --replay "$replays/select_play_first.replay" --seconds 8
has first-play '{"frame":298,"event":"stars","level":1,"value":2,"best":2}'
has first-play '{"frame":298,"event":"saved_level","value":2}'
stored first-play ZENDRIX_LEVEL_STARS_1 2

# After a restart: level 1 again from the level select, three stars this time. The saved level
# stays at 2, and the game goes on by itself to level 2, the saved level.
run replay-better 0 --replay "$replays/select_replay_three.replay" --seconds 8
has replay-better '{"frame":61,"event":"view","name":"level_select","shown":true}'
has replay-better '{"frame":107,"event":"scene","name":"Ingame"}'
has replay-better '{"frame":167,"event":"level_built","level":1,'
has replay-better '{"frame":248,"event":"stars","level":1,"value":3,"best":3}'
lacks replay-better '"event":"saved_level"'
has replay-better '{"frame":373,"event":"level_built","level":2,'
stored replay-better ZENDRIX_LEVEL_STARS_1 3
stored replay-better ZENDRIX_SAVED_LEVEL 2

# After another restart the best is still there, and a worse attempt does not lower it.
run replay-worse 0 --replay "$replays/select_replay_two.replay" --seconds 8
has replay-worse '"event":"stars","level":1,"value":2,"best":3}'
stored replay-worse ZENDRIX_LEVEL_STARS_1 3
stored replay-worse ZENDRIX_SAVED_LEVEL 2

# With level 3 saved: level 1 replayed goes on to level 2 (replayed as well, the saved level
# untouched), then to level 3, the saved level, whose completion advances it as ever.
fresh 3
run go-on 0 --replay "$replays/select_go_on.replay" --seconds 12
has go-on '{"frame":248,"event":"stars","level":1,"value":3,"best":3}'
has go-on '{"frame":373,"event":"level_built","level":2,'
has go-on '{"frame":448,"event":"stars","level":2,"value":2,"best":2}'
has go-on '{"frame":573,"event":"level_built","level":3,'
has go-on '{"frame":648,"event":"saved_level","value":4}'
if [[ $(grep -c '"event":"saved_level"' "$tmp/out") != 1 ]]; then
  fail "go-on: the saved level was written more than once:" "$(cat "$tmp/out")"
fi

# Level 3 is locked while 2 is the saved level: a tap on it plays nothing; the close button
# goes back to the home screen.
fresh 2
run locked 0 --replay "$replays/select_locked.replay" --seconds 3
has locked '{"frame":61,"event":"view","name":"level_select","shown":true}'
has locked '{"frame":131,"event":"view","name":"level_select","shown":false}'
lacks locked '"name":"Ingame"'

# The back key closes the level select instead of leaving the game.
printf '60 click levels\n90 back\n' >"$tmp/back.replay"
run back-closes 0 --replay "$tmp/back.replay" --seconds 2
has back-closes '{"frame":90,"event":"view","name":"level_select","shown":false}'
lacks back-closes '"event":"quit"'

finish

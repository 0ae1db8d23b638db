#!/usr/bin/env bash
# Whole level attempts replayed headless, buttons pressed by name; the event log is the
# expectation: completing a level and moving on, the revive offer (revived, timed out, closed,
# video skipped), the hint, the pause view, replay and home, the end of the levels, a level
# that cannot be built and the back key.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
replays=tests/fixtures/replays
# The fixture replays were recorded on the five starter levels, kept in tests/fixtures/starter.
starter=tests/fixtures/starter
program=("$bin" --headless --prefs memory)
resources="$starter"

# Home, play, level 1 won: the end-game view 0.3 s after the completion, its fade, "Loading"
# 1.05 s after the completion (64 frames), and level 2 built 60 frames after the game scene.
run next-level 0 --replay "$replays/flow_level1_to_level2.replay" --seconds 9
has next-level '{"frame":325,"event":"state","value":"Ingame_CompletedLevel"}'
has next-level '{"frame":325,"event":"saved_level","value":2}'
has next-level '{"frame":343,"event":"view","name":"endgame","shown":true}'
has next-level '{"frame":389,"event":"scene","name":"Loading"}'
has next-level '{"frame":390,"event":"scene","name":"Ingame"}'
has next-level '{"frame":390,"event":"view","name":"playing","shown":true}'
has next-level '{"frame":450,"event":"level_built","level":2,'
lacks next-level '"name":"share"'

# The last shot lost with a video ready: the offer 0.3 s later, full bar and 5; revive; the
# video plays for 5 s with the game frozen (the count stays at 4); play again at once with
# every move. The next lost attempt ends the game: a revive is offered once.
run revived 0 --level 1 --ads ready --replay "$replays/flow_revive.replay" --seconds 16
has revived '{"frame":232,"event":"state","value":"Ingame_Revive"}'
has revived '{"frame":250,"event":"view","name":"revive","shown":true}'
has revived '{"frame":250,"event":"revive_count","value":5}'
has revived '{"frame":280,"event":"revive_count","value":4}'
has revived '{"frame":325,"event":"view","name":"ad","shown":true}'
has revived '{"frame":625,"event":"ad","kind":"rewarded","action":"finished"}'
has revived '{"frame":626,"event":"state","value":"Ingame_Playing"}'
has revived '{"frame":626,"event":"view","name":"playing","shown":true}'
has revived '{"frame":626,"event":"view","name":"revive","shown":false}'
count revived '"event":"revive_count","value":3' 0
count revived '"value":"Ingame_Revive"' 1
has revived '"moves_left":2'
has revived '"value":"Ingame_GameOver"'

# A shot taken at once after the revive flies to its end: the readying that follows a revive
# half a second later must not stop a ball already launched (the move would be lost).
run quick-shot 0 --level 1 --ads ready --replay "$replays/flow_revive_quick_shot.replay" --seconds 14
has quick-shot '{"frame":634,"event":"launch","x":1.5999999,"y":-4,"dx":0,"dy":1,"moves_left":2}'
has quick-shot '{"frame":660,"event":"left_screen"'
has quick-shot '{"frame":760,"event":"judged","percent":50,"outcome":"completed"}'

# Nothing pressed: the count runs 5 to 0, one a second from 0.5 s, and the game is over 5.5 s
# after the showing.
run timeout 0 --level 1 --ads ready --replay "$replays/flow_revive_timeout.replay" --seconds 11
for pair in 280:4 340:3 400:2 460:1 520:0; do
  has timeout "{\"frame\":${pair%:*},\"event\":\"revive_count\",\"value\":${pair#*:}}"
done
has timeout '{"frame":580,"event":"state","value":"Ingame_GameOver"}'
has timeout '{"frame":598,"event":"view","name":"endgame","shown":true}'

# Close pressed while the count shows 0: game over from the button; the countdown's own end
# a few frames later changes nothing more.
run close-at-zero 0 --level 1 --ads ready --replay "$replays/flow_revive_close_at_zero.replay" --seconds 11
has close-at-zero '{"frame":571,"event":"state","value":"Ingame_GameOver"}'
count close-at-zero '"value":"Ingame_GameOver"' 1

# A video closed early is skipped: no reward, the offer goes on and its countdown decides.
run skipped 0 --level 1 --ads ready --replay "$replays/flow_revive_skipped.replay" --seconds 13
has skipped '{"frame":401,"event":"ad","kind":"rewarded","action":"skipped"}'
has skipped '{"frame":416,"event":"revive_count","value":3}'
has skipped '{"frame":656,"event":"state","value":"Ingame_GameOver"}'
count skipped '"value":"Ingame_Playing"' 1

# The hint bought during play: the video, then the marker.
run hint 0 --level 1 --ads ready --replay "$replays/flow_hint.replay" --seconds 9
has hint '{"frame":213,"event":"ad","kind":"rewarded","action":"shown"}'
has hint '{"frame":514,"event":"hint","visible":true}'

# Revive pressed twice: one video, and nothing of it pays for a hint.
run revive-twice 0 --level 1 --ads ready --replay "$replays/flow_revive_twice.replay" --seconds 12
count revive-twice '"kind":"rewarded","action":"shown"' 1
has revive-twice '{"frame":626,"event":"state","value":"Ingame_Playing"}'
lacks revive-twice '"event":"hint"'

# The hint button takes no press while it slides in (from frame 120), and one once it rests.
run hint-sliding 0 --level 1 --ads ready --replay "$replays/flow_hint_sliding_in.replay" --seconds 3
lacks hint-sliding '{"frame":131,"event":"sound","clip":"button"}'
has hint-sliding '{"frame":161,"event":"sound","clip":"button"}'
has hint-sliding '{"frame":173,"event":"ad","kind":"rewarded","action":"shown"}'

# The back key does what the view's own way back does, once it shows, and opens the pause view
# only during play: home after a game over (not while the buttons slide in), the offer's close
# on the revive offer (not while the playing view gives way, nor before the close shows), home
# after the last level.
run back-game-over 0 --level 1 --replay "$replays/flow_back_game_over.replay" --seconds 7
lacks back-game-over '"name":"pause"'
count back-game-over '"event":"scene","name":"Loading"' 1
has back-game-over '{"frame":336,"event":"scene","name":"Loading"}'
has back-game-over '{"frame":337,"event":"scene","name":"Home"}'
run back-revive 0 --level 1 --ads ready --replay "$replays/flow_back_revive.replay" --seconds 8
lacks back-revive '"name":"pause"'
has back-revive '{"frame":400,"event":"state","value":"Ingame_GameOver"}'
count back-revive '"value":"Ingame_GameOver"' 1

# No video anywhere: no revive offer, no hint button.
run no-video 0 --level 1 --replay "$replays/flow_revive_timeout.replay" --seconds 5
lacks no-video '"Ingame_Revive"'
has no-video '{"frame":232,"event":"state","value":"Ingame_GameOver"}'
printf '150 click hint\n' >"$tmp/hint.replay"
run no-hint-button 1 --level 1 --replay "$tmp/hint.replay" --seconds 3
grep -qF "no active button named 'hint'" "$tmp/err" || fail "no-hint-button" "$(cat "$tmp/err")"

# Interstitials at every third game over: the 3rd and the 6th, 0.2 s after it, not the 4th.
run interstitials 0 --level 1 --ads ready --replay "$replays/flow_interstitials.replay" --seconds 52
count interstitials '"value":"Ingame_GameOver"' 6
count interstitials '"kind":"interstitial","action":"shown"' 2
has interstitials '{"frame":1320,"event":"state","value":"Ingame_GameOver"}'
has interstitials '{"frame":1332,"event":"ad","kind":"interstitial","action":"shown"}'
has interstitials '{"frame":2837,"event":"state","value":"Ingame_GameOver"}'
has interstitials '{"frame":2849,"event":"ad","kind":"interstitial","action":"shown"}'

# A publisher's file with no rewarded network: every advert ready, yet no revive offer and no
# hint button.
cp -rL "$starter" "$tmp/resources"
printf '{"ads":{"rewardedNetworks":[]}}\n' >"$tmp/resources/Settings/publisher.json"
run no-rewarded 0 --resources "$tmp/resources" --level 1 --ads ready --replay "$replays/flow_revive_timeout.replay" --seconds 5
lacks no-rewarded '"Ingame_Revive"'
has no-rewarded '{"frame":232,"event":"state","value":"Ingame_GameOver"}'
run no-rewarded-hint 1 --resources "$tmp/resources" --level 1 --ads ready --replay "$tmp/hint.replay" --seconds 3
grep -qF "no active button named 'hint'" "$tmp/err" || fail "no-rewarded-hint" "$(cat "$tmp/err")"
printf '{"ads":{"banner":"THIRD"}}\n' >"$tmp/resources/Settings/publisher.json"
run bad-ads-settings 0 --resources "$tmp/resources" --frames 2
grep -qF 'ads.banner: expected "NONE", "PRIMARY" or "SECONDARY"' "$tmp/err" || fail "bad ads settings not reported" "$(cat "$tmp/err")"

# The pause view freezes the ball in flight: it leaves the screen 120 frames (the pause) later
# than it would (frame 148); the back key opens and closes the view as well.
run pause 0 --level 1 --replay "$replays/flow_pause.replay" --seconds 9
has pause '{"frame":126,"event":"view","name":"pause","shown":true}'
has pause '{"frame":246,"event":"view","name":"pause","shown":false}'
has pause '{"frame":268,"event":"left_screen"'
has pause '{"frame":400,"event":"view","name":"pause","shown":true}'
has pause '{"frame":460,"event":"view","name":"pause","shown":false}'

# Replay and then home within 0.25 s: replay acts, home takes no press (a button of a view
# acts once), so the level comes back and stays.
run replay-home 0 --level 1 --replay "$replays/flow_replay_then_home.replay" --seconds 8
count replay-home '"event":"scene","name":"Loading"' 1
has replay-home '{"frame":318,"event":"scene","name":"Ingame"}'
lacks replay-home '"name":"Home"'

# Every level completed: play goes straight to the end-of-levels view (no level number drops in,
# nothing waits for a build); play again sets the saved level to 1.
mkdir -p "$BANTOVELLE_DATA_DIR"
printf '{"ZENDRIX_SAVED_LEVEL": 6}\n' >"$BANTOVELLE_DATA_DIR/prefs.json"
"$bin" --headless --resources "$starter" --replay "$replays/flow_every_level_done.replay" --seconds 6 >"$tmp/out" 2>"$tmp/err"
has levels-done '{"frame":77,"event":"all_levels_completed","level":6}'
has levels-done '{"frame":77,"event":"view","name":"levels_finished","shown":true}'
has levels-done '{"frame":201,"event":"saved_level","value":1}'
has levels-done '{"frame":278,"event":"level_built","level":1,'
grep -q '"ZENDRIX_SAVED_LEVEL": 1' "$BANTOVELLE_DATA_DIR/prefs.json" || fail "play again did not store level 1"

printf '{"ZENDRIX_SAVED_LEVEL": 6}\n' >"$BANTOVELLE_DATA_DIR/prefs.json"
"$bin" --headless --resources "$starter" --replay "$replays/flow_back_levels_finished.replay" --seconds 6 >"$tmp/out" 2>"$tmp/err"
has back-levels-finished '{"frame":77,"event":"view","name":"levels_finished","shown":true}'
has back-levels-finished '{"frame":216,"event":"scene","name":"Loading"}'
has back-levels-finished '{"frame":217,"event":"scene","name":"Home"}'
lacks back-levels-finished '"name":"pause"'

# A level that cannot be built: its message, and home.
printf '{"ListObstacleData":[{"ObstacleID":"Obstacle_99"}]}' >"$tmp/bad.json"
run level-failed 0 --level-file "$tmp/bad.json" --replay "$replays/flow_level_failed.replay" --seconds 3
has level-failed '{"frame":60,"event":"view","name":"level_failed","shown":true}'
has level-failed '{"frame":138,"event":"scene","name":"Home"}'

# Share from the game-over screen: the sheet with the screenshot; the back key closes it and
# nothing else (no pause view, no scene change).
run share-back 0 --level 1 --replay "$replays/flow_share_back.replay" --seconds 7
has share-back '{"frame":301,"event":"view","name":"share_sheet","shown":true}'
has share-back '"file":"screenshot.png"'
has share-back '{"frame":330,"event":"view","name":"share_sheet","shown":false}'
lacks share-back '"name":"pause"'
lacks share-back '"event":"quit"'

# The share text carries the score as it stands when sharing (30 from three hits), after the
# space the shipped settings end the text with.
sed 's/"PercentToCompleteLevel":50/"PercentToCompleteLevel":0/' "$starter/Levels/1.json" >"$tmp/strict.json"
run share-score 0 --level-file "$tmp/strict.json" --replay "$replays/flow_share_score.replay" --seconds 8
has share-score '{"frame":401,"event":"share","subject":"Share With","text":"Can you beat my score!!! 30 https://bantovelle.example/app"'

# The back key on the home screen quits.
run home-back 0 --replay "$replays/flow_home_back.replay" --seconds 3
has home-back '{"frame":30,"event":"quit"}'

finish

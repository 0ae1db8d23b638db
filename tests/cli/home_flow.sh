#!/usr/bin/env bash
# Whole flows of the home screen, replayed headless with button clicks; the event log is the
# expectation. Also: every older replay fixture still gives the log it gave before the views.
set -u
bin="$1/bantovelle"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
export BANTOVELLE_DATA_DIR="$tmp/data"
replays=tests/fixtures/replays
# The fixture replays were recorded on the five starter levels, kept in tests/fixtures/starter.
program=("$bin" --headless)
resources=tests/fixtures/starter

# Play: the click sounds on the release, and "Ingame" is built 0.25 s (15 frames) later,
# directly, without the loading view; the home view is hidden when the game's view shows.
rm -rf "$BANTOVELLE_DATA_DIR"
run play 0 --replay "$replays/home_play.replay" --seconds 2.5
has play '{"frame":0,"event":"view","name":"home","shown":true}'
has play '{"frame":61,"event":"sound","clip":"button"}'
has play '{"frame":77,"event":"scene","name":"Ingame"}'
has play '{"frame":77,"event":"view","name":"ingame","shown":true}'
has play '{"frame":77,"event":"view","name":"home","shown":false}'
has play '"event":"level_built","level":1'
lacks play '"name":"loading"'

# Every press acts once: play pressed twice loads the level once, and levels pressed during
# play's quarter second opens nothing; the level select's close takes a press as soon as it shows.
run play-twice 0 --replay "$replays/home_play_twice.replay" --seconds 1.5
count play-twice '"event":"scene","name":"Ingame"' 1
count play-twice '"clip":"button"' 1
has play-twice '{"frame":47,"event":"scene","name":"Ingame"}'
run levels-during-play 0 --replay "$replays/home_levels_during_play.replay" --seconds 1.5
lacks levels-during-play '"name":"level_select"'
has levels-during-play '{"frame":47,"event":"scene","name":"Ingame"}'
run select-back 0 --replay "$replays/select_back_at_once.replay" --seconds 1
has select-back '{"frame":31,"event":"view","name":"level_select","shown":true}'
has select-back '{"frame":33,"event":"view","name":"level_select","shown":false}'

# Rate opens the store page; the shares open the two social links of the publisher's settings.
run links 0 --replay "$replays/home_links.replay" --seconds 2
has links '{"frame":61,"event":"link","url":"https://bantovelle.example/app"}'
has links '"url":"https://www.facebook.com/dialog/feed?app_id=0&link=https://bantovelle.example/app&picture=https://bantovelle.example/share.png&caption=Check out My New Score: 0&description=Enjoy Fun'
has links '{"frame":81,"event":"link","url":"https://twitter.com/intent/tweet?text=Hey+Guys%21+Check+out+my+score%3a+0&lang=en"}'

# The switches persist: off in one run, read back in the next (two runs on one data folder).
rm -rf "$BANTOVELLE_DATA_DIR"
run switches-off 0 --replay "$replays/home_switches_off.replay" --seconds 2
grep -q '"SOUND_KEY": 0' "$BANTOVELLE_DATA_DIR/prefs.json" || fail "sound not stored off"
grep -q '"MUSIC_KEY": 0' "$BANTOVELLE_DATA_DIR/prefs.json" || fail "music not stored off"
run music-on 0 --replay "$replays/home_music_on.replay" --seconds 2
grep -q '"SOUND_KEY": 0' "$BANTOVELLE_DATA_DIR/prefs.json" || fail "sound lost over a restart"
grep -q '"MUSIC_KEY": 1' "$BANTOVELLE_DATA_DIR/prefs.json" || fail "music not switched back on"

# The loading scene shows the loading view first and hides it when the target has reported;
# started without a target it goes home.
run loading 0 --scene Loading --frames 3
has loading '{"frame":0,"event":"view","name":"loading","shown":true}'
has loading '{"frame":1,"event":"scene","name":"Home"}'
has loading '{"frame":1,"event":"view","name":"loading","shown":false}'

# A click on a button that is not there is an error naming its line; the log so far stays.
printf '# nothing here\n2 click play\n5 click no_such_button\n' >"$tmp/bad.replay"
run bad-click 1 --replay "$tmp/bad.replay" --frames 30
grep -qF "line 3: no active button named 'no_such_button' at frame 5" "$tmp/err" ||
  fail "bad-click message:" "$(cat "$tmp/err")"
has bad-click '"event":"scene","name":"Home"'

# A picture of the home screen, as the window would draw it.
run picture 0 --frames 2 --screenshot-at 1 "$tmp/home.png"
[[ -s "$tmp/home.png" ]] || fail "--screenshot-at wrote nothing"
"$bin" --screenshot-at 1 "$tmp/x.png" >/dev/null 2>&1
[[ $? == 2 ]] || fail "--screenshot-at without --headless is a usage error"

# The older fixtures: the same log as before, line for line, once the kinds of event that came
# later (views, screenshots, shares, clipboard, ads, stars) are left out.
for log in tests/fixtures/logs/*.log; do
  name=$(basename "$log" .log)
  level=${name:5:1}
  ads=on; [[ $name == *three_misses* ]] && ads=never
  rm -rf "$BANTOVELLE_DATA_DIR"
  run "$name" 0 --level "$level" --ads "$ads" --replay "$replays/$name.replay"
  grep -v '"event":"\(view\|screenshot\|share\|clipboard\|ad\|stars\)"' "$tmp/out" >"$tmp/old-kinds"
  if ! cmp -s "$tmp/old-kinds" "$log"; then
    fail "$name: the log changed:" "$(diff "$log" "$tmp/old-kinds")"
  fi
done

finish

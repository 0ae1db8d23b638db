#!/usr/bin/env bash
# `bantovelle-editor check`: what it prints for good and bad level files, and its exit status.
# Usage: editor_check.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: editor_check.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
if [[ ! -x "$editor" ]]; then
  echo "FAIL: no editor at $bin_dir/bantovelle-editor" >&2
  exit 1
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
program=("$editor")

default_text='{"LevelNumber":1,"NumberOfMoves":3,"PercentToCompleteLevel":50,"HintData":{"Position":{"x":0,"y":0,"z":0},"Angles":{"x":0,"y":0,"z":0}},"ListReflectObjectData":[],"ListObstacleData":[]}'
printf '\n  {}  \n\n' >"$tmp/empty-object.json"
cat >"$tmp/two.json" <<'LEVEL'
{
  "LevelNumber": 2, "NumberOfMoves": 4,
  "ListReflectObjectData": [
    { "ReflectObjectID": "Reflect_Object_0", "Position": { "x": 0.10, "y": -2, "z": 0 }, "HexColor": "ff8000",
      "Unknown": [1, 2, 3] }
  ]
}
LEVEL
two_text='{"LevelNumber":2,"NumberOfMoves":4,"PercentToCompleteLevel":50,"HintData":{"Position":{"x":0,"y":0,"z":0},"Angles":{"x":0,"y":0,"z":0}},"ListReflectObjectData":[{"ReflectObjectID":"Reflect_Object_0","Position":{"x":0.1,"y":-2,"z":0},"Angles":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},"HexColor":"ff8000","ActionData":{"ActionType":0,"RotatingType":0,"EndValue":{"x":0,"y":0,"z":0},"ActionTime":1,"ActionDelay":0,"LerpType":0}}],"ListObstacleData":[]}'
printf '{"ListReflectObjectData":[{"ReflectObjectID":"Reflect_Object_0","HexColor":"FF8000"},{"ReflectObjectID":"Reflect_Object_1","HexColor":"#00FF7F"}]}' >"$tmp/bad-colour.json"
printf '{"ListObstacleData":[{"Scale":{"x":"big"}}]}' >"$tmp/bad-type.json"
printf '{"LevelNumber":1,' >"$tmp/cut-short.json"
: >"$tmp/blank.json"

cd "$tmp" || exit 1

run "good files" 0 check empty-object.json two.json
out_is "good files" "$default_text"$'\n'"$two_text"
err_is "good files" ""

run "a bad colour" 1 check bad-colour.json
out_is "a bad colour" ""
err_is "a bad colour" 'bad-colour.json: ListReflectObjectData[1].HexColor: "#00FF7F" is not a colour: "#0" is not a hex number; expected six hex digits RRGGBB'

run "good and bad together" 1 check two.json bad-type.json missing.json cut-short.json blank.json empty-object.json
out_is "good and bad together" "$two_text"$'\n'"$default_text"
err_has "good and bad together" 'bad-type.json: ListObstacleData[0].Scale.x: expected a number, found a string'
err_has "good and bad together" 'missing.json: cannot read'
err_has "good and bad together" 'cut-short.json: line 1, column 18: syntax error'
err_has "good and bad together" 'blank.json: the text is empty'
[[ $(wc -l <"$tmp/err") -eq 4 ]] || fail "good and bad together: expected one line per bad file"

printf '{"ListReflectObjectData":[{"ReflectObjectID":"reflect_object_0","HexColor":"FF0000"}]}' >unknown-id.json
run "an identifier with no template" 1 check unknown-id.json
err_has "an identifier with no template" 'unknown-id.json: ListReflectObjectData[0].ReflectObjectID: no reflect object template is named "reflect_object_0"'

run "a directory" 1 check .
err_has "a directory" '.: cannot read'

# What is no level file to read is refused at once: a named pipe, a device, a huge sparse file.
mkfifo pipe.json
truncate -s 2G huge.json
run "not regular files" 1 check pipe.json /dev/zero huge.json
err_has "not regular files" 'pipe.json: cannot read "pipe.json": it is a named pipe, and a level file must be a regular file'
err_has "not regular files" '/dev/zero: cannot read "/dev/zero": it is a character device'
err_has "not regular files" 'huge.json: cannot read "huge.json": it is 2147483648 bytes, more than a level file may hold (1 MiB)'

# Level numbers are checked as the game's options are, in the same words.
run "level zero" 2 is-empty 0
err_has "level zero" "bantovelle-editor: N: a level number from 1 up, got 0"
run "level too large" 2 --open 99999999999
err_has "level too large" "--open: a level number from 1 up, got 99999999999 (the most is 2147483647)"

# A bad token is quoted short and escaped, however long it is and whatever bytes it holds.
{ printf '{"'; head -c 200000 /dev/zero | tr '\0' 'k'; printf '\377\033[2J": [1, }'; } >"$tmp/long-key.json"
run "long bad key" 1 check "$tmp/long-key.json"
err_has "long bad key" "ill-formed UTF-8 byte; last read: '\"kkkk"
(( $(wc -c <"$tmp/err") < 400 )) || fail "long bad key: $(wc -c <"$tmp/err") bytes of message"
LC_ALL=C grep -q $'[\x1b\xff]' "$tmp/err" && fail "long bad key: a raw byte of the file was echoed"

# --warnings: the editor's layout warnings instead of the level's text, and a failing status.
run "warnings" 1 check --warnings two.json bad-colour.json
has "warnings" "two.json: Stars: threshold 50% asks for every object"
err_has "warnings" "bad-colour.json: ListReflectObjectData[1].HexColor"
cp "$OLDPWD/tests/fixtures/solver/moving.json" clean.json
run "no warnings" 0 check --warnings clean.json
out_is "no warnings" ""
# The name of a member the reader does not know is quoted short too, when a fault is inside it.
{ printf '{"'; head -c 200000 /dev/zero | tr '\0' 'k'; printf '": tru}'; } >"$tmp/long-name.json"
run "long member name" 1 check "$tmp/long-name.json"
err_has "long member name" "... (200000 bytes in all)"
(( $(wc -c <"$tmp/err") < 400 )) || fail "long member name: $(wc -c <"$tmp/err") bytes of message"

run "no files" 2 check
# With no command at all the editor window opens (its tests are in tests/tools/level_editor).
run "unknown command" 2 frobnicate two.json
run "unknown option" 2 check --frobnicate two.json
out_is "unknown option" ""

run "help" 0 --help
has "help" "check"
run "check help" 0 check --help
has "check help" "FILE"
run "version" 0 --version
[[ -s "$tmp/out" ]] || fail "version: nothing printed"

finish "editor check: all passed"

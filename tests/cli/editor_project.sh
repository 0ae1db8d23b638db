#!/usr/bin/env bash
# The editor's project commands: count, create, is-empty, screenshot, screenshot-all, and
# --project before or after the subcommand.
# Usage: editor_project.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: editor_project.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
source_dir="$(pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
program=("$editor")

project="$tmp/project"
levels="$project/Assets/_Bantovelle/Resources/Levels"
shots="$project/Assets/_Bantovelle/Screenshots"

# A project folder that is not there, or is a file, is refused by every command, and nothing is
# made on the way.
printf 'x' >"$tmp/a-file"
for command in count create "is-empty 1" "screenshot 1" screenshot-all "solve 1"; do
  # shellcheck disable=SC2086
  run_out "$command in a missing project" 2 "" $command --project "$project"
  [[ -e "$project" ]] && fail "$command made the missing project folder"
  grep -qF -- "--project: a project folder, got $project (no such folder)" "$tmp/err" ||
    fail "$command in a missing project said: $(cat "$tmp/err")"
  # shellcheck disable=SC2086
  run_out "$command in a file" 2 "" $command --project "$tmp/a-file"
done
mkdir "$project"

run_out "count of a new project" 0 "0" count --project "$project"
run_out "create the first level" 0 "1" --project "$project" create
run_out "create the second" 0 "2" create --project "$project"
run_out "count after" 0 "2" count --project "$project"
run_out "a new level is empty" 0 "true" is-empty 2 --project "$project"
run_out "a missing level" 1 "" is-empty 3 --project "$project"
err_has "a missing level" "Levels/3.json"

cp "$source_dir/Assets/_Bantovelle/Resources/Levels/1.json" "$levels/1.json"
run_out "a level with a layout" 0 "false" --project "$project" is-empty 1
run_out "screenshot" 0 "$shots/1.png" --project "$project" screenshot 1
[[ "$(head -c 8 "$shots/1.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "screenshot: $shots/1.png is not a PNG"
run_out "screenshot of an empty level" 1 "" --project "$project" screenshot 2
err_has "screenshot of an empty level" "empty"

rm -f "$shots/1.png"
run_out "screenshot-all skips the empty level" 0 "$shots/1.png" --project "$project" screenshot-all
err_has "screenshot-all skips the empty level" "level 2 is empty"
printf '{"LevelNumber":' >"$levels/2.json"
run_out "screenshot-all with a broken level" 1 "$shots/1.png" --project "$project" screenshot-all
err_has "screenshot-all with a broken level" "Levels/2.json"

# The default project is the current folder.
(cd "$project" && "$editor" count >"$tmp/out" 2>&1) || fail "count in the project folder"
[[ "$(cat "$tmp/out")" == "2" ]] || fail "count in the project folder said: $(cat "$tmp/out")"

run_out "a usage error" 2 "" is-empty
run_out "a level number that is not one" 2 "" is-empty zero --project "$project"
"$editor" --help >"$tmp/out" 2>&1
for command in check count create is-empty screenshot screenshot-all --project; do
  grep -qF -- "$command" "$tmp/out" || fail "--help does not list $command"
done

finish "all editor project checks passed"

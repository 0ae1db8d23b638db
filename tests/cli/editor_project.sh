#!/usr/bin/env bash
# The editor's project commands: count, create, is-empty, screenshot, screenshot-all, and
# --project before or after the subcommand.
# Usage: editor_project.sh BIN_DIR
set -uo pipefail

bin_dir="${1:?usage: editor_project.sh BIN_DIR}"
editor="$(cd "$bin_dir" && pwd)/bantovelle-editor"
source_dir="$(pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME EXPECTED_STATUS EXPECTED_STDOUT ARGS...
run() {
  local name="$1" expected="$2" want_out="$3"
  shift 3
  "$editor" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [[ $status -eq $expected ]] || fail "$name: exit status $status, expected $expected ($(cat "$work/err"))"
  [[ "$(cat "$work/out")" == "$want_out" ]] || fail "$name: stdout was: $(cat "$work/out")"
}
expect_err_has() { grep -qF -- "$2" "$work/err" || fail "$1: stderr lacks '$2': $(cat "$work/err")"; }

project="$work/project"
levels="$project/Assets/_Bantovelle/Resources/Levels"
shots="$project/Assets/_Bantovelle/Screenshots"

run "count of a new project" 0 "0" count --project "$project"
run "create the first level" 0 "1" --project "$project" create
run "create the second" 0 "2" create --project "$project"
run "count after" 0 "2" count --project "$project"
run "a new level is empty" 0 "true" is-empty 2 --project "$project"
run "a missing level" 1 "" is-empty 3 --project "$project"
expect_err_has "a missing level" "Levels/3.json"

cp "$source_dir/Assets/_Bantovelle/Resources/Levels/1.json" "$levels/1.json"
run "a level with a layout" 0 "false" --project "$project" is-empty 1
run "screenshot" 0 "$shots/1.png" --project "$project" screenshot 1
[[ "$(head -c 8 "$shots/1.png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
  fail "screenshot: $shots/1.png is not a PNG"
run "screenshot of an empty level" 1 "" --project "$project" screenshot 2
expect_err_has "screenshot of an empty level" "empty"

rm -f "$shots/1.png"
run "screenshot-all skips the empty level" 0 "$shots/1.png" --project "$project" screenshot-all
expect_err_has "screenshot-all skips the empty level" "level 2 is empty"
printf '{"LevelNumber":' >"$levels/2.json"
run "screenshot-all with a broken level" 1 "$shots/1.png" --project "$project" screenshot-all
expect_err_has "screenshot-all with a broken level" "Levels/2.json"

# The default project is the current folder.
(cd "$project" && "$editor" count >"$work/out" 2>&1) || fail "count in the project folder"
[[ "$(cat "$work/out")" == "2" ]] || fail "count in the project folder said: $(cat "$work/out")"

run "a usage error" 2 "" is-empty
run "a level number that is not one" 2 "" is-empty zero --project "$project"
"$editor" --help >"$work/out" 2>&1
for command in check count create is-empty screenshot screenshot-all --project; do
  grep -qF -- "$command" "$work/out" || fail "--help does not list $command"
done

if [[ $failures -gt 0 ]]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "all editor project checks passed"

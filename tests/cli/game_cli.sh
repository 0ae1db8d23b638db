#!/usr/bin/env bash
# The game binary's command line: help, version, usage errors, headless runs.
set -u
bin="$1/bantovelle"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export BANTOVELLE_DATA_DIR="$tmp/data"
fail=0
check() {  # name expected-status command...
  local name=$1 want=$2; shift 2
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [[ $got != "$want" ]]; then
    echo "FAIL $name: status $got, wanted $want"; cat "$tmp/err"; fail=1
  fi
}
contains() {  # name file text
  if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: '$3' not in $2:"; cat "$2"; fail=1; fi
}

check help 0 "$bin" --help
contains help "$tmp/out" "--headless"
check version 0 "$bin" --version
contains version "$tmp/out" "bantovelle "
check unknown-option 2 "$bin" --no-such-option
check bad-ads-mode 2 "$bin" --ads sometimes
check level-and-file 2 "$bin" --level 1 --level-file "$0"

printf '1 down 0 0\n2 sideways 0 0\n' >"$tmp/bad.replay"
check bad-replay 1 "$bin" --headless --replay "$tmp/bad.replay" --frames 5
contains bad-replay "$tmp/err" "line 2:"

check home-frames 0 "$bin" --headless --frames 3
contains home-frames "$tmp/out" '{"frame":0,"event":"scene","name":"Home"}'

exit $fail

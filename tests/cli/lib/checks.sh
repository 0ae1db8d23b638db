# What the command-line test scripts share; each sources it first:
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
#   program=("$bin" --headless)   # what `run` starts, before the arguments it is given
#   resources=tests/fixtures/...  # optional: --resources for every run that names none
#   run NAME STATUS ARGS...; has NAME TEXT; ...
#   finish "all passed"
# A scratch folder ($tmp, removed on exit) holds the last run's stdout and stderr ($tmp/out,
# $tmp/err). A failed check prints one line starting with FAIL on stderr and is counted.

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
program=()
resources=""

# fail MESSAGE...: reports a failed check and counts it.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# finish [MESSAGE]: exits 1 with the count of failures, or prints MESSAGE and exits 0.
finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  [[ -z ${1:-} ]] || echo "$1"
  exit 0
}

# run NAME STATUS ARGS...: runs the program with ARGS (and --resources $resources when set and
# ARGS name none), its output in $tmp/out and $tmp/err, and checks its exit status.
run() {
  local name=$1 want=$2
  shift 2
  local extra=()
  [[ -n $resources && " $* " != *" --resources "* ]] && extra=(--resources "$resources")
  "${program[@]}" "${extra[@]}" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  [[ $got == "$want" ]] || fail "$name: exit status $got, expected $want" "$(cat "$tmp/err")"
}

# run_out NAME STATUS STDOUT ARGS...: run, and stdout is exactly STDOUT.
run_out() {
  local name=$1 want=$2 want_out=$3
  shift 3
  run "$name" "$want" "$@"
  out_is "$name" "$want_out"
}

# The last run's output: the whole of it, a line holding TEXT, none, or COUNT lines.
out_is() { [[ "$(cat "$tmp/out")" == "$2" ]] || fail "$1: stdout was: $(cat "$tmp/out")"; }
err_is() { [[ "$(cat "$tmp/err")" == "$2" ]] || fail "$1: stderr was: $(cat "$tmp/err")"; }
has() { grep -qF -- "$2" "$tmp/out" || fail "$1: no line with '$2' in:" "$(cat "$tmp/out")"; }
err_has() { grep -qF -- "$2" "$tmp/err" || fail "$1: stderr lacks '$2':" "$(cat "$tmp/err")"; }
lacks() { ! grep -qF -- "$2" "$tmp/out" || fail "$1: unexpected '$2'"; }
count() {
  local n
  n=$(grep -cF -- "$2" "$tmp/out")
  [[ $n == "$3" ]] || fail "$1: $n lines with '$2', wanted $3"
}

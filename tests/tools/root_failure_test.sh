#!/usr/bin/env bash
# What tools/check-on and tools/check-arch say a run in a root failed of
# (root_failed, tools/roots.sh), from its log: failed tests before apt's
# error before the compiler's, and the status when the log tells none; the
# whole log shown above the reason.
#   root_failure_test.sh REPOSITORY
set -euo pipefail
repository=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-root-failure.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

tests_failed='The following tests FAILED:
	 12 - x11.window (Failed)
	 40 - Fuzz.Corpus  # GetParam() = 3 (Timeout)
Errors while running CTest'
apt_error='E: Unable to locate package libsdl2-dev
E: Package wine has no installation candidate'
compiler_error="src/app/main.cpp:3:10: error: 'frame' was not declared in this scope
src/app/main.cpp:9:1: error: expected ';'"
# name|log|the reason after "WHAT: "
cases=(
  "failed tests|apt-get update
$apt_error
$compiler_error
$tests_failed|tests failed: x11.window (Failed), Fuzz.Corpus (Timeout)"
  "apt before the compiler|$compiler_error
$apt_error|apt: E: Unable to locate package libsdl2-dev"
  "the compiler|[3/9] Building CXX object main.cpp.o
$compiler_error|the build failed: src/app/main.cpp:3:10: error: 'frame' was not declared in this scope"
  "nothing told|Killed|exited with status 137"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name text expected <<<"$entry" || true
  expected=${expected%$'\n'}
  printf '%s\n' "$text" >"$work/log"
  status=0
  (
    root_name="check-arch s390x"
    # shellcheck source=tools/roots.sh
    source "$repository/tools/roots.sh"
    root_failed "the cross build for s390x" 137 "$work/log"
  ) >"$work/out" 2>"$work/err" || status=$?
  want="check-arch s390x: FAILED: the cross build for s390x: $expected (log: $work/log)"
  if [[ $status -ne 1 || $(cat "$work/err") != "$want" ]]; then
    echo "root failure, $name: status $status, said '$(cat "$work/err")', expected '$want'" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/out" "$work/log"; then
    echo "root failure, $name: the log was not shown whole" >&2
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "root failures: each reason found in its log"

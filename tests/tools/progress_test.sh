#!/usr/bin/env bash
# tools/progress.sh: what it reads of a stage's log (ninja's steps, ctest's
# results, a tool run inside), and the two ways it shows a stage: plain
# lines with no control byte in a pipe or under CI, one line redrawn in
# place on a terminal (a real one, from script(1)). A stage's function
# keeps `set -e`, and a failed step shows its log and stops the tool.
#   progress_test.sh REPOSITORY
set -euo pipefail
repository=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-progress.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "progress test: $*" >&2
  failures=$((failures + 1))
}

# What progress_detail makes of a log: name|log|mode|expected.
ctest_lines='Test project /x
        Start   1: a
  1/4 Test   #1: a ............   Passed    0.02 sec
  2/4 Test   #3: c ............***Failed    0.10 sec
  3/4 Test   #2: b ............***Skipped   0.00 sec
  4/4 Test   #4: d ............   Passed    1.20 sec'
ninja_lines='[0/1] Re-running CMake...
[1/87] Generating art
[2/87] Building CXX object x.o'
cases=(
  "ninja|$ninja_lines||step 2/87"
  "ninja at the end|$ninja_lines|end|87 steps"
  "ctest|$ctest_lines||2 passed of 4, 1 failed"
  "ctest at the end|$ctest_lines|end|4 tests"
  "a stage of a tool inside restarts the counts|$ninja_lines
check: testing ...
  1/4 Test   #1: a ............   Passed    0.02 sec||check: testing, 1 passed of 4"
  "this tool's own name is left out|demo: building ...
[3/9] x||building, step 3/9"
  "apt's lines are none of these|Setting up libfoo:amd64 (1.2-3) ...
Unpacking bar (2.0) over (1.9) ...
Get:1 http://deb.debian.org/debian bookworm InRelease [151 kB]||"
  "nothing yet|||"
)
progress_name=demo
# shellcheck source=tools/progress.sh
source "$repository/tools/progress.sh"
for entry in "${cases[@]}"; do
  IFS='|' read -r -d '' name text mode expected <<<"$entry" || true
  expected=${expected%$'\n'}
  printf '%s\n' "$text" >"$work/log"
  got=$(progress_detail "$work/log" 0 "$mode")
  [[ $got == "$expected" ]] || fail "detail, $name: got '$got', expected '$expected'"
done
# Only what the stage wrote, from where it began.
printf '%s\n' "$ninja_lines" >"$work/log"
from=$(stat -c %s "$work/log")
echo "[1/3] Packing" >>"$work/log"
got=$(progress_detail "$work/log" "$from")
[[ $got == "step 1/3" ]] || fail "detail from a stage's start: got '$got'"

# A tool with three stages (ninja's lines, ctest's, and a function whose
# first command fails) and a failing step.
cat >"$work/tool" <<EOF
#!/usr/bin/env bash
set -euo pipefail
source "$repository/tools/progress.sh"
progress_name=demo
log=$work/tool.log
: >"\$log"
building() { echo '[1/3] a'; echo '[2/3] b'; sleep \${PAUSE:-0}; echo '[3/3] c'; }
testing() {
  echo '  1/2 Test  #1: a ....   Passed    0.1 sec'
  sleep \${PAUSE:-0}
  echo '  2/2 Test  #2: b ....***Failed    0.1 sec'
}
stops_at_false() { false; echo 'set -e was dropped'; }
progress_run building "\$log" building
progress_run testing "\$log" testing
progress_run "a function that fails" "\$log" stops_at_false
echo "status \$progress_status"
progress_step "a failing step" "\$log" false
echo 'progress_step went on'
EOF
chmod +x "$work/tool"

status=0
"$work/tool" >"$work/pipe" 2>"$work/pipe.err" || status=$?
# (The seconds a stage took, which a busy machine can make 1, as N.)
expected_pipe='demo: building ...
demo: building: done in N s (3 steps)
demo: testing ...
demo: testing: done in N s (2 tests)
demo: a function that fails ...
status 1
demo: a failing step ...'
[[ $(sed -E 's/done in [0-9] s/done in N s/' "$work/pipe") == "$expected_pipe" ]] || fail "in a pipe it printed:
$(cat "$work/pipe")"
[[ $status -eq 1 ]] || fail "a failing step left the tool with status $status"
if ! grep -q '^\[3/3\] c$' "$work/pipe.err" ||
  ! grep -qF "demo: a failing step FAILED (status 1); its log, above, is $work/tool.log" "$work/pipe.err"; then
  fail "a failing step did not show its log and say so:
$(cat "$work/pipe.err")"
fi
! grep -q 'set -e was dropped' "$work/tool.log" || fail "a stage's function went on after a failed command"

# On a terminal: the stage's line drawn over itself, and nothing else of it.
if ! command -v script >/dev/null; then
  echo "progress test: no script(1) here for a terminal; only the pipe was tested"
  exit "$((failures > 0))"
fi
on_terminal() {
  env -u CI TERM=xterm PAUSE=2.5 "$@" script -qfec "$work/tool" /dev/null >"$work/terminal" 2>&1 || true
}
on_terminal
terminal=$(tr -d '\n' <"$work/terminal")
for shown in $'\r\e[Kdemo: building (step 2/3) 0:0' $'\r\e[Kdemo: testing (1 passed of 2) 0:0'; do
  [[ $terminal == *"$shown"* ]] || fail "on a terminal no line '${shown:3}' among: $(cat -v "$work/terminal")"
done
[[ $terminal != *"done in"* && $terminal == *$'\r\e[Kstatus 1'* ]] ||
  fail "on a terminal the stages did not leave the tool's own lines alone: $(cat -v "$work/terminal")"
# CI's runner may fake a terminal: its log gets the plain lines.
on_terminal CI=true
if grep -q $'\e' "$work/terminal"; then
  fail "under CI on a terminal it wrote control sequences: $(cat -v "$work/terminal")"
fi
grep -q '^demo: building: done in' "$work/terminal" || fail "under CI it did not print plain lines"

[[ $failures -eq 0 ]] || exit 1
echo "progress: the details read, the pipe's lines and the terminal's line are as they should be"

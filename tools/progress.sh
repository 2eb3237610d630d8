# shellcheck shell=bash
# What a long job is doing while it does it, for the tools that build or
# test (./check, ./play, tools/windows/build, tools/web/build, ...).
# Sourced; the tool sets
#   progress_name   what its lines start with (e.g. "check", "skimwing windows")
# and runs each stage through
#   progress_step STAGE LOG COMMAND...
# which appends COMMAND's output to LOG, and when COMMAND fails shows LOG in
# full, says so and exits; or through
#   progress_run STAGE LOG COMMAND...
# which leaves COMMAND's status in progress_status for the tool to judge.
# COMMAND may be a function of the tool, run with `set -e` as the tool is;
# both return 0 themselves, since bash drops `set -e` in a function reached
# from an `if` or `||` (so where the tool's own call of progress_run is
# reached so, give it programs). A tool that runs the command itself
# brackets it with progress_begin STAGE LOG and progress_end STATUS.
#
# On a terminal one line, updated in place, shows the stage, what LOG says of
# it and the time so far, and is cleared when the stage ends: what the tool
# prints itself stays as it was. LOG is read for ninja's "[N/M]" (NINJA_STATUS
# is set to that form here), ctest's "N/M Test #K: NAME ... Passed" and the
# stage lines of a tool run inside this one ("NAME: STAGE ..."). Anywhere else
# (a pipe, a file, CI) a plain line says when each stage starts and one when
# it ends, and no control byte reaches the log.
#   progress_say TEXT        a line of the tool's own, under its name
#   progress_artefact PATH   "NAME: PATH, SIZE", for what the tool made
# PROGRESS_DELAY (seconds, 0 by default) holds the terminal's line back for
# a stage that may well be over at once (./play's rebuild).

progress_name=${progress_name:-skimwing}
PROGRESS_DELAY=${PROGRESS_DELAY:-0}
# In place only where a person watches: a terminal that takes control
# sequences, and not under CI (whose runners may fake a terminal).
if [[ -t 1 && ${TERM:-dumb} != dumb && ${CI:-} != true ]]; then
  PROGRESS_IN_PLACE=true
else
  PROGRESS_IN_PLACE=false
fi
# The form of ninja's lines that progress_detail reads.
export NINJA_STATUS='[%f/%t] '

# What LOG says of the stage, from its byte FROM on: "step N/M", "P passed
# of T" (with ", F failed"), after the latest stage line of a tool run
# inside (which starts the counts again; its name left out when it is this
# tool's). With `end`, the totals for the closing line: "M steps", "T tests".
progress_detail() {
  [[ -f $1 ]] || return 0
  tail -c "+$(($2 + 1))" "$1" | awk -v end="${3:-}" -v name="$progress_name: " '
    function restart() { tests = passed = failed = 0; step = "" }
    BEGIN { restart() }
    /^[a-z][a-z0-9 ._-]*: [^:]+ \.\.\.$/ {
      inner = $0; sub(/ \.\.\.$/, "", inner)
      if (index(inner, name) == 1) inner = substr(inner, length(name) + 1)
      restart(); next
    }
    /^\[[0-9]+\/[0-9]+\] / { step = substr($1, 2, length($1) - 2); next }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      split($1, count, "/"); tests = count[2]
      if ($0 ~ / Passed +[0-9.]+ sec/) passed++
      else if ($0 !~ /\*\*\*Skipped/) failed++
    }
    END {
      if (end != "") {
        if (step != "") { split(step, n, "/"); if (n[2] > 0) print n[2] " steps" }
        else if (tests > 0) print tests " tests"
        exit
      }
      text = inner
      if (step != "") text = text (text == "" ? "" : ", ") "step " step
      if (tests > 0) text = text (text == "" ? "" : ", ") passed " passed of " tests (failed ? ", " failed " failed" : "")
      print text
    }'
}

progress_say() { echo "$progress_name: $*"; }

# PATH's size (a folder's in all) as a person reads it, and in bytes.
progress_size() {
  local bytes
  bytes=$(du -sb "$1" | cut -f 1)
  if ((bytes >= 1000000)); then
    printf '%d.%d MB (%d bytes)' $((bytes / 1000000)) $((bytes % 1000000 / 100000)) "$bytes"
  elif ((bytes >= 1000)); then
    printf '%d kB (%d bytes)' $((bytes / 1000)) "$bytes"
  else
    printf '%d bytes' "$bytes"
  fi
}
progress_artefact() { progress_say "$1, $(progress_size "$1")"; }

# The in-place line, redrawn every second until the tool ends it (or ends).
progress_ticker() {
  local columns line detail elapsed
  columns=$(tput cols 2>/dev/null || echo 80)
  while kill -0 "$$" 2>/dev/null; do
    elapsed=$((SECONDS - progress_started))
    if ((elapsed >= PROGRESS_DELAY)); then
      detail=$(progress_detail "$progress_log" "$progress_from")
      line="$progress_name: $progress_stage${detail:+ ($detail)} $((elapsed / 60)):$(printf '%02d' $((elapsed % 60)))"
      printf '\r\033[K%s' "${line:0:columns-1}"
    fi
    sleep 1
  done
}

# The stage under way: its name, its log and where in the log it began.
progress_stage=
progress_log=
progress_from=0
progress_started=0
progress_ticker_pid=
progress_status=0

progress_begin() {
  progress_stage=$1 progress_log=$2 progress_started=$SECONDS progress_from=0
  mkdir -p "$(dirname "$progress_log")"
  [[ ! -f $progress_log ]] || progress_from=$(stat -c %s "$progress_log")
  if $PROGRESS_IN_PLACE; then
    progress_ticker &
    progress_ticker_pid=$!
  else
    progress_say "$progress_stage ..."
  fi
}

# Ends the stage (once, however often it is called): clears the terminal's
# line, or says that the stage is done when STATUS is 0.
progress_end() {
  [[ -n $progress_stage ]] || return 0
  if [[ -n $progress_ticker_pid ]]; then
    kill "$progress_ticker_pid" 2>/dev/null || true
    wait "$progress_ticker_pid" 2>/dev/null || true
    progress_ticker_pid=
    printf '\r\033[K'
  elif [[ $1 -eq 0 ]]; then
    local totals
    totals=$(progress_detail "$progress_log" "$progress_from" end)
    progress_say "$progress_stage: done in $((SECONDS - progress_started)) s${totals:+ ($totals)}"
  fi
  progress_stage=
}

progress_run() {
  local status=0 job
  progress_begin "$1" "$2"
  shift 2
  # In the background, so that a function keeps `set -e`; Ctrl-C, which a
  # background job would ignore, still stops it. A program replaces the
  # subshell.
  (
    trap - INT QUIT
    if [[ $(type -t "$1") == file ]]; then
      exec "$@"
    fi
    "$@"
  ) >>"$progress_log" 2>&1 &
  job=$!
  wait "$job" || status=$?
  progress_end "$status"
  progress_status=$status
}

progress_step() {
  progress_run "$@"
  [[ $progress_status -ne 0 ]] || return 0
  cat "$2" >&2
  progress_say "$1 FAILED (status $progress_status); its log, above, is $2" >&2
  exit 1
}

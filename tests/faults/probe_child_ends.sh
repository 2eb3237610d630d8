#!/usr/bin/env bash
# The renderer probe's child never outlives the game: killed during
# start-up, by SIGKILL (no chance to tidy up) or SIGHUP, the game takes the
# child with it even when the child itself is stuck (here: stopped).
#   probe_child_ends.sh GAME SOURCE_DIR
# shellcheck source=../support/game_test.sh
source "$(dirname "$0")/../support/game_test.sh"
game=$1
source=$2
failed=0

session_start x11 1000x550 || exit 1
# A pretend graphics device, so that the probe is asked on this machine too.
devices=$SESSION_WORK_DIR/dev
mkdir -p "$devices/dri"
touch "$devices/dri/renderD128"

# The probe answers within some 50 ms, so on a busy machine the test may
# find it already gone: then it starts the game again, a few times at most.
catch_probe_child() {
  local attempt deadline
  for attempt in 1 2 3 4 5; do
    session_start_game "$source" env "SKIMWING_TEST_DEVICE_FOLDER=$devices" "$game"
    game_pid=$SESSION_GAME_PID
    child=
    deadline=$(($(session_now_us) + 3000000))
    while [[ -z "$child" ]] && (($(session_now_us) < deadline)); do
      child=$(pgrep -P "$game_pid" | head -n 1) || true
    done
    if [[ -n "$child" ]] && kill -STOP "$child" 2>/dev/null; then
      return 0
    fi
    echo "(attempt $attempt: the probe child came and went unseen)"
    kill -KILL "$game_pid" 2>/dev/null
    session_wait_exit 10
  done
  return 1
}

for signal in KILL HUP; do
  echo "--- the game gets SIG$signal while its probe runs"
  catch_probe_child || fail "no probe child of the game could be caught in five starts"
  kill -"$signal" "$game_pid"
  session_wait_exit 10
  deadline=$(($(session_now_us) + 10000000))
  while session_alive "$child" && (($(session_now_us) < deadline)); do
    sleep 0.05
  done
  if session_alive "$child"; then
    echo "FAIL: the probe child $child outlived the game by 10 s" >&2
    kill -KILL "$child" 2>/dev/null
    failed=1
  else
    echo "the probe child ended with the game"
  fi
done
exit $failed

#!/usr/bin/env bash
# The renderer probe's child never outlives the game: killed during
# start-up, by SIGKILL (no chance to tidy up) or SIGHUP, the game takes the
# child with it even when the child itself is stuck (here: stopped).
#   probe_child_ends.sh GAME SOURCE_DIR
# shellcheck source=../../tools/game_session.sh
source "$(dirname "$0")/../../tools/game_session.sh"
game=$1
source=$2
failed=0

# A pretend graphics device, so that the probe is asked on this machine too.
mkdir -p "$WORK_DIR/dev/dri"
touch "$WORK_DIR/dev/dri/renderD128"

start_game_session 1000x550 || exit 1
for signal in KILL HUP; do
  echo "--- the game gets SIG$signal while its probe runs"
  start_game "$source" env "SKIMWING_DEVICE_FOLDER=$WORK_DIR/dev" "$game"
  game_pid=$GAME_PID
  child=
  deadline=$(($(now_us) + 10000000))
  while [[ -z "$child" ]] && (($(now_us) < deadline)); do
    child=$(pgrep -P "$game_pid" | head -n 1) || true
  done
  [[ -n "$child" ]] || fail "no probe child of the game appeared"
  kill -STOP "$child"
  kill -"$signal" "$game_pid"
  wait_for_exit 10
  deadline=$(($(now_us) + 10000000))
  while [[ -e /proc/$child ]] && [[ "$(awk '{print $3}' "/proc/$child/stat" 2>/dev/null)" != Z ]] &&
    (($(now_us) < deadline)); do
    sleep 0.05
  done
  if [[ -e /proc/$child && "$(awk '{print $3}' "/proc/$child/stat" 2>/dev/null)" != Z ]]; then
    echo "FAIL: the probe child $child outlived the game by 10 s" >&2
    kill -KILL "$child" 2>/dev/null
    failed=1
  else
    echo "the probe child ended with the game"
  fi
done
exit $failed

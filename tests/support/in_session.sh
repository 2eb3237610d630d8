#!/usr/bin/env bash
# Runs a test program in a window system of its own (tools/session.sh), for
# the tests that open the game's window in their own process:
#   in_session.sh KIND SIZE COMMAND [ARGUMENT...]
# The program finds SKIMWING_TEST_WINDOW=1 in its environment.
set -uo pipefail
# shellcheck source=../../tools/session.sh
source "$(dirname "$0")/../../tools/session.sh"
trap session_stop EXIT
kind=$1 size=$2
shift 2
session_start "$kind" "$size" || exit 1
SKIMWING_TEST_WINDOW=1 timeout 200 "$@"

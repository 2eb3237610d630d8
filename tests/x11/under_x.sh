#!/usr/bin/env bash
# Runs a command under a private X server with openbox:
#   under_x.sh SIZE COMMAND [ARGUMENT...]
set -uo pipefail
# shellcheck source=../../tools/session.sh
source "$(dirname "$0")/../../tools/session.sh"
trap session_stop EXIT
size=$1
shift
session_start x11+openbox "$size" || exit 1
timeout 120 "$@"

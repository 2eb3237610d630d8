#!/usr/bin/env bash
# Runs a command under a private X server with openbox:
#   under_x.sh SIZE COMMAND [ARGUMENT...]
set -uo pipefail
source "$(dirname "$0")/../../tools/xsession.sh"
size=$1
shift
start_x_server "$size" openbox || exit 1
timeout 120 "$@"

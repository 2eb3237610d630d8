#!/usr/bin/env bash
# Validates a metainfo file as appstreamcli does, without the network.
#   validate_metainfo.sh FILE
# The game has no home page, and there is none to name: from AppStream 1.0
# on a missing one is a warning, which fails validation, so there it is
# kept as the information it was before. Every other finding still counts.
set -euo pipefail
options=(--no-net)
version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if dpkg --compare-versions "$version" ge 1.0; then
  options+=(--override=url-homepage-missing=info)
fi
exec appstreamcli validate "${options[@]}" "$1"

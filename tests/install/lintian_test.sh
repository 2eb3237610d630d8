#!/usr/bin/env bash
# Debian's package checker on the package, pedantic tags and experimental
# ones included: any error, warning, info or pedantic tag fails. What cannot
# be mended carries an override, with its reason, in the package.
#   lintian_test.sh PACKAGE_DIR
set -euo pipefail
packages=("$1"/skimwing_*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || { echo "FAIL: no single skimwing_*.deb in $1" >&2; exit 1; }
# lintian only remarks that it runs as root; that is the machine, not the package.
report=$(lintian --pedantic --display-info --display-experimental "${packages[0]}" 2>&1 |
         grep -v '^running with root privileges is not recommended!$' || true)
echo "lintian --pedantic --display-info --display-experimental ${packages[0]##*/}:"
echo "${report:-(nothing)}"
# AppStream 1.0 (Debian 13's) counts the missing home page as a warning, and
# lintian then reports the metainfo as failing validation. The game has no
# home page to name, so that one tag passes when the installed tree
# validates with that finding kept as the information it was before.
known='^W: skimwing: appstream-metadata-validation-failed( |$)'
if grep -qE "$known" <<<"$report"; then
  tree=$(mktemp -d)
  trap 'rm -rf "$tree"' EXIT
  dpkg -x "${packages[0]}" "$tree"
  if appstreamcli validate-tree --no-net --override=url-homepage-missing=info "$tree"; then
    echo "(accepted: appstream-metadata-validation-failed, for the missing home page alone)"
    report=$(grep -vE "$known" <<<"$report" || true)
  fi
fi
if grep -q '^[EWIPX]: ' <<<"$report"; then
  echo "FAIL: lintian has tags for the package" >&2
  exit 1
fi
echo "PASS: lintian finds nothing to mend in the package"

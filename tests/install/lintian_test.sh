#!/usr/bin/env bash
# Debian's package checker on the package, pedantic tags and experimental
# ones included: any error, warning, info or pedantic tag fails. What cannot
# be mended carries an override, with its reason, in the package.
#   lintian_test.sh PACKAGE_DIR
set -euo pipefail
packages=("$1"/skimwing_*.deb)
[[ ${#packages[@]} -eq 1 && -f ${packages[0]} ]] || { echo "FAIL: no single skimwing_*.deb in $1" >&2; exit 1; }
# lintian only remarks that it runs as root; that is the machine, not the package.
report=$(lintian --pedantic --info --display-experimental "${packages[0]}" 2>&1 |
         grep -v '^running with root privileges is not recommended!$' || true)
echo "lintian --pedantic --info --display-experimental ${packages[0]##*/}:"
echo "${report:-(nothing)}"
if grep -q '^[EWIPX]: ' <<<"$report"; then
  echo "FAIL: lintian has tags for the package" >&2
  exit 1
fi
echo "PASS: lintian has nothing to say about the package"

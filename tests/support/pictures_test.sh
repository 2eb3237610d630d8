#!/usr/bin/env bash
# tools/pictures.sh reads the count of differing pixels as ImageMagick 6 and
# 7 write it, refuses what is no count, and counts with the ImageMagick this
# machine has; with a `magick` on the PATH it asks ImageMagick 7's way.
set -uo pipefail
# shellcheck source=../../tools/pictures.sh
source "$(dirname "$0")/../../tools/pictures.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/skimwing-pictures.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

expect() {
  local what=$1 want=$2 got=$3
  if [[ "$got" != "$want" ]]; then
    echo "FAIL: $what: got \"$got\", not \"$want\"" >&2
    failures=$((failures + 1))
  fi
}

# What compare wrote | the count read from it (- when it is no count)
while IFS='|' read -r written want; do
  written=${written%"${written##*[! ]}"}
  want=${want# }
  got=$(compare_output_count "$(printf '%b' "$written")") || got=-
  expect "compare wrote \"$written\"" "$want" "$got"
done <<'END'
0                                                             | 0
1234                                                          | 1234
1.5e+06                                                       | 1500000
0 (0)                                                         | 0
1234 (0.00224364)                                             | 1234
2.0736e+06 (1)                                                | 2073600
compare: unknown warning `x'\n17                              | 17
compare-im6.q16: unable to open image `a.png'                 | -
compare: image widths or heights differ `a.png' @ error/compare.c | -
12 13                                                         | -
                                                              | -
END

# Two pictures of four pixels: one a little redder, one far redder.
convert -size 4x1 'xc:rgb(100,100,100)' "$work/grey.png"
convert "$work/grey.png" -fill 'rgb(103,100,100)' -draw 'point 0,0' \
  -fill 'rgb(200,100,100)' -draw 'point 1,0' "$work/reddened.png"
convert -size 5x1 'xc:rgb(100,100,100)' "$work/wider.png"
expect "the same picture" 0 "$(differing_pixels "$work/grey.png" "$work/grey.png")"
expect "two pixels changed" 2 "$(differing_pixels "$work/grey.png" "$work/reddened.png")"
expect "with a fuzz of 3%" 1 "$(differing_pixels -fuzz 3% "$work/grey.png" "$work/reddened.png")"
for other in wider missing; do
  if why=$(differing_pixels "$work/grey.png" "$work/$other.png" 2>&1); then
    expect "a $other picture is refused" "a failure" "$why"
  else
    expect "the $other picture's failure says so" "cannot compare" "${why:0:14}"
  fi
done

# ImageMagick 7 as `magick`, played by a stand-in that notes how it is asked.
mkdir "$work/bin"
cat >"$work/bin/magick" <<END
#!/bin/sh
echo "\$*" >>"$work/asked"
case \$1 in
  identify) printf 4x1 ;;
  compare) printf '3 (0.75)' >&2; exit 1 ;;
esac
END
chmod +x "$work/bin/magick"
expect "the count from magick compare" 3 \
  "$(PATH=$work/bin:$PATH differing_pixels "$work/grey.png" "$work/reddened.png")"
expect "the commands asked of magick" "identify identify compare" \
  "$(awk '{printf "%s%s", sep, $1; sep = " "}' "$work/asked")"

((failures == 0)) || exit 1
echo "pictures: every count read as it should be"

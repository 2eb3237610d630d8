#!/usr/bin/env bash
# tools/pictures.sh reads the count of differing pixels as ImageMagick 6 and
# 7 write it, refuses what is no count, and counts with the ImageMagick this
# machine has; with a `magick` on the PATH it asks ImageMagick 7's way, by
# the metric that counts in the version it finds.
set -uo pipefail
pictures=$(dirname "$0")/../../tools/pictures.sh
# shellcheck source=../../tools/pictures.sh
source "$pictures"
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
0.132026 (0.0330065)                                          | -
2.0736e+06 (1)                                                | 2073600
compare: unknown warning `x'\n17                              | 17
compare-im6.q16: unable to open image `a.png'                 | -
compare: image widths or heights differ `a.png' @ error/compare.c | -
12 13                                                         | -
                                                              | -
END

# Two pictures of four grey pixels, in the second one a little redder and
# one far redder. (Drawn afresh: ImageMagick 7 reads a grey PNG back as
# grey, and would draw the red in grey too.)
grey=(-size 4x1 'xc:rgb(100,100,100)')
convert "${grey[@]}" "PNG24:$work/grey.png"
convert "${grey[@]}" -fill 'rgb(103,100,100)' -draw 'point 0,0' \
  -fill 'rgb(200,100,100)' -draw 'point 1,0' "PNG24:$work/reddened.png"
convert -size 5x1 'xc:rgb(100,100,100)' "PNG24:$work/wider.png"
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

# ImageMagick 7.1.2 as `magick`, played by a stand-in that notes how it is
# asked: its metric list has PDC, which counts where its AE sums.
mkdir "$work/bin"
cat >"$work/bin/magick" <<END
#!/bin/sh
echo "\$*" >>"$work/asked"
case "\$1 \$2" in
  "compare -list") printf 'AE\nPDC\nPSNR\n' ;;
  identify*) printf 4x1 ;;
  compare*) printf '3 (0.75)' >&2; exit 1 ;;
esac
END
chmod +x "$work/bin/magick"
expect "the count from magick compare" 3 "$(
  PATH=$work/bin:$PATH
  # shellcheck source=../../tools/pictures.sh
  source "$pictures"
  differing_pixels "$work/grey.png" "$work/reddened.png"
)"
expect "what was asked of magick" \
  "compare -list metric|identify|identify|compare -precision 15 -metric PDC" \
  "$(sed -E 's/^(identify|compare -precision 15 -metric [A-Z]+) .*/\1/' "$work/asked" | paste -sd '|')"

((failures == 0)) || exit 1
echo "pictures: every count read as it should be"

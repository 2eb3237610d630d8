# shellcheck shell=bash
# The one way scripts tell how far two pictures differ, with ImageMagick 6
# or 7. Source it, then:
#   differing_pixels [-fuzz AMOUNT] A B
#                        prints how many pixels of A and B differ (by more
#                        than AMOUNT, e.g. 3%, if given); fails, saying why,
#                        when the two cannot be compared: a file that cannot
#                        be read, or pictures of two sizes
#   compare_output_count TEXT
#                        prints the count in what `compare -metric` wrote
#                        (its last line); fails when that is no count
# ImageMagick 6's compare writes the count alone ("1234"; "1.5e+06" past a
# million unless told a precision), 7's, run as `magick compare` or by its
# old name `compare`, adds the count as a fraction of the picture:
# "1234 (0.00224)". Up to 7.1.1 the metric that counts is AE; from 7.1.2
# on it is PDC, and AE sums the differences instead ("0.13 (0.03)" for two
# pixels a little apart). 6 compares pictures of two sizes where they
# overlap and may say 0; 7 refuses. Both are asked the sizes first.

# ImageMagick 7's commands are words of `magick`; 6 has a program for each.
pictures_magick() {
  if command -v magick >/dev/null; then
    magick "$@"
  else
    "$@"
  fi
}

# The metric that counts differing pixels, asked once.
PICTURES_METRIC=AE
if [[ $'\n'$(pictures_magick compare -list metric 2>/dev/null)$'\n' == *$'\nPDC\n'* ]]; then
  PICTURES_METRIC=PDC
fi

compare_output_count() {
  awk 'NF { last = $0 }
       END {
         n = split(last, word, " ")
         if (!(word[1] ~ /^[0-9]+(\.[0-9]*)?([eE]\+?[0-9]+)?$/) ||
             !(n == 1 || (n == 2 && word[2] ~ /^\(.*\)$/)) ||
             word[1] + 0 != int(word[1] + 0)) exit 1
         printf "%d\n", word[1]
       }' <<<"$1"
}

differing_pixels() {
  local fuzz=() picture size sizes=() output
  if [[ ${1-} == -fuzz ]]; then
    fuzz=(-fuzz "$2")
    shift 2
  fi
  (($# == 2)) || {
    echo "usage: differing_pixels [-fuzz AMOUNT] A B" >&2
    return 2
  }
  for picture in "$1" "$2"; do
    size=$(pictures_magick identify -format '%wx%h' "$picture" 2>&1) || {
      echo "cannot compare $1 with $2: $size" >&2
      return 1
    }
    sizes+=("$size")
  done
  if [[ ${sizes[0]} != "${sizes[1]}" ]]; then
    echo "cannot compare $1 with $2: they are ${sizes[0]} and ${sizes[1]} pixels" >&2
    return 1
  fi
  # Status 1 says the pictures differ; only what it wrote tells an error.
  output=$(pictures_magick compare -precision 15 -metric "$PICTURES_METRIC" "${fuzz[@]}" "$1" "$2" \
    null: 2>&1)
  compare_output_count "$output" || {
    echo "cannot compare $1 with $2: $output" >&2
    return 1
  }
}

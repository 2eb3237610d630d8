#!/bin/sh
# Composes a mock game frame from the art, for looking at it without the
# game: two columns, the bird at its start and the score line.
# Usage: tools/art/preview.sh ASSETS_FOLDER FONT_FILE OUTPUT_PNG
set -eu
assets=$1
font=$2
out=$3
convert "$assets/background.png" \
    "$assets/beerstack1-w100.png" -geometry +400-220 -composite \
    "$assets/beerstack1-w100.png" -geometry +400+350 -composite \
    "$assets/beerstack2-w100.png" -geometry +700-120 -composite \
    "$assets/beerstack2-w100.png" -geometry +700+450 -composite \
    "$assets/bird.png" -geometry +100+275 -composite \
    -font "$font" -pointsize 72 -fill black -gravity NorthWest \
    -annotate +10+10 'Score: 3' \
    "$out"

#!/bin/sh
# Composes a mock game frame from the art, for looking at it without the
# game: the three stacks, the bird at its start, the black score line and
# the brown game-over line across the columns, in the game's own colours.
# Usage: tools/art/preview.sh ASSETS_FOLDER FONT_FILE OUTPUT_PNG
set -eu
assets=$1
font=$2
out=$3
convert "$assets/background.png" \
    "$assets/beerstack1-w100.png" -geometry +250-220 -composite \
    "$assets/beerstack1-w100.png" -geometry +250+350 -composite \
    "$assets/beerstack2-w100.png" -geometry +500-120 -composite \
    "$assets/beerstack2-w100.png" -geometry +500+280 -composite \
    "$assets/beerstack3-w100.png" -geometry +750-250 -composite \
    "$assets/beerstack3-w100.png" -geometry +750+320 -composite \
    "$assets/bird.png" -geometry +100+275 -composite \
    -font "$font" -pointsize 72 -fill black -gravity NorthWest \
    -annotate +10+10 'Score: 3' \
    -fill 'rgb(150,75,0)' -gravity Center -annotate +0+0 'Game Over - Score: 3' \
    "$out"

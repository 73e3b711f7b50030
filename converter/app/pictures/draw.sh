#!/bin/sh
# Draws Quillet's pictures with ImageMagick. Run in this folder after changing one.
set -e
# 160: the smartphone page's picture, a phone showing a room in its camera view.
convert -size 180x225 xc:white -fill '#303030' -draw 'roundrectangle 40,20 140,205 12,12' \
        -fill '#CFE3F5' -draw 'rectangle 48,40 132,180' \
        -fill '#8AA96B' -draw 'polygon 48,150 132,150 132,180 48,180' \
        -fill '#C89A5B' -stroke '#6B4A20' -draw 'polygon 70,120 100,110 120,120 90,132' \
        -draw 'polygon 70,120 90,132 90,150 70,138' -draw 'polygon 90,132 120,120 120,138 90,150' \
        -stroke none -fill '#909090' -draw 'circle 90,193 90,188' bitmap160.png
# 145: the sign-up wizard's header picture, a member's figure with a plus badge.
convert -size 49x49 xc:white -fill '#3B6EA5' -draw 'circle 22,15 22,7' \
        -draw 'roundrectangle 8,26 36,46 10,10' -fill white -draw 'rectangle 6,44 40,48' \
        -fill '#3F9A3F' -draw 'circle 38,34 38,25' -fill white \
        -draw 'rectangle 36,28 40,40' -draw 'rectangle 32,32 44,36' bitmap145.png

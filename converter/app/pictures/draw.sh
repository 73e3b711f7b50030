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

#!/bin/sh
# Draws the wizard's header bitmap, the view tools' pictures (four numbers each: normal,
# focused, disabled, selected) and its cursors with ImageMagick. Run in this folder after
# changing a picture.
set -e
button() { # number background glyph-colour drawing
  convert -size 24x24 xc:"$2" -fill none -stroke "$3" -strokewidth 2 -draw "$4" \
          -stroke '#808080' -strokewidth 1 -draw 'rectangle 0,0 23,23' "bitmap$1.png"
}
tool() { # first-number drawing
  button "$1" '#ECECEC' '#303030' "$2"
  button $(($1 + 1)) '#D0DCF0' '#103070' "$2"
  button $(($1 + 2)) '#ECECEC' '#A8A8A8' "$2"
  button $(($1 + 3)) '#B0C4E8' '#103070' "$2"
}
tool 149 'line 12,4 12,20 line 4,12 20,12 polyline 9,7 12,4 15,7 polyline 9,17 12,20 15,17'
tool 153 'arc 5,5 19,19 200,520 polyline 15,4 19,7 15,10'
tool 157 'rectangle 4,4 19,19 rectangle 8,8 15,15'
tool 161 'circle 10,10 10,4 line 14,14 19,19 polyline 17,5 19,2 21,5 polyline 17,8 19,11 21,8'
tool 172 'circle 10,10 10,4 line 14,14 20,20 line 7,10 13,10'
tool 176 'circle 10,10 10,4 line 14,14 20,20 line 7,10 13,10 line 10,7 10,13'
# The header bitmap: a cabinet of three drawers.
convert -size 49x49 xc:white -fill '#D8C8A8' -stroke '#604830' -strokewidth 2 \
        -draw 'rectangle 10,6 38,44 line 10,18 38,18 line 10,31 38,31' -fill '#604830' \
        -draw 'rectangle 21,11 27,13 rectangle 21,24 27,26 rectangle 21,37 27,39' bitmap129.png
cursor() { # number drawing: a black outline with a white line inside
  convert -size 32x32 xc:none -fill none -stroke black -strokewidth 3 -draw "$2" \
          -stroke white -strokewidth 1 -draw "$2" "cursor$1.png"
}
cursor 132 'rectangle 4,4 20,16 line 12,16 12,28'
cursor 141 'circle 12,12 12,5 line 17,17 26,26 line 26,4 26,12 line 22,8 30,8'
cursor 142 'line 16,3 16,29 line 3,16 29,16'
cursor 143 'arc 6,6 26,26 200,520'
cursor 166 'circle 12,12 12,5 line 17,17 26,26 line 9,12 15,12 line 12,9 12,15'
cursor 167 'circle 12,12 12,5 line 17,17 26,26 line 9,12 15,12'

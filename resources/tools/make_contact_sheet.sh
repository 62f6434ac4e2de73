#!/bin/sh
# Puts every picture of resources/pictures and the program icon, enlarged
# eight times, on one labelled PNG for a look at them all (ImageMagick).
# Usage: make_contact_sheet.sh OUTPUT.png
set -eu
out="${1:?usage: make_contact_sheet.sh OUTPUT.png}"
here="$(cd "$(dirname "$0")/.." && pwd)"
pictures="$here/pictures"
tiles="$(mktemp -d)"
trap 'rm -rf "$tiles"' EXIT

tile() { # source, name: enlarged on a 256 x 256 white tile
    convert "$1" -background '#c8d8ff' -alpha remove -filter point -resize 800% \
        -background white -gravity center -extent 256x256 "$tiles/$2.png"
}
for bitmap in "$pictures"/*.bmp; do
    tile "$bitmap" "$(basename "$bitmap" .bmp)"
done
tile "$pictures/hand_cursor.cur" hand_cursor # transparent pixels light blue
tile "$here/kobachi.ico[1]" program_icon

montage -pointsize 20 -background white -geometry 256x256+10+10 -tile 6x \
    -label 'picOn' "$tiles/pin_on.png" -label 'picOff' "$tiles/pin_off.png" \
    -label 'picL' "$tiles/arrow_left.png" -label 'picR' "$tiles/arrow_right.png" \
    -label 'NonePic' "$tiles/missing_target.png" -label 'cursor 101 (hot spot 12,3)' "$tiles/hand_cursor.png" \
    -label 'Image1(0) register directly' "$tiles/menu00.png" -label 'Image1(1) delete' "$tiles/menu01.png" \
    -label 'Image1(2) paste' "$tiles/menu02.png" -label 'Image1(3) copy' "$tiles/menu03.png" \
    -label 'Image1(4) cut' "$tiles/menu04.png" -label 'Image1(5) open folder' "$tiles/menu05.png" \
    -label 'Image1(6) two documents' "$tiles/menu06.png" -label 'Image1(7) properties' "$tiles/menu07.png" \
    -label 'Image1(8) folder' "$tiles/menu08.png" -label 'Image1(9) document' "$tiles/menu09.png" \
    -label 'Image1(10) show' "$tiles/menu10.png" -label 'Image1(11) update' "$tiles/menu11.png" \
    -label 'Image1(12) quit' "$tiles/menu12.png" -label 'Image1(13) version' "$tiles/menu13.png" \
    -label 'Image1(14) settings' "$tiles/menu14.png" -label 'icon 101 (32 x 32)' "$tiles/program_icon.png" \
    "$out"

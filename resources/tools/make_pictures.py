#!/usr/bin/env python3
"""Turns the pixel maps of resources/pictures/*.txt into the files that the
resource script builds in: a 24-bit .bmp for every picture and, for a map with
a hot spot, a one-bit .cur cursor.

A map is a few header lines, a line "pixels", then one line of letters per
row. Header lines:
    size W H              the picture's size
    background R G B      the colour of '.', the transparent background
    hotspot X Y           makes the map a cursor ('.' transparent, 'k' black,
                          'w' white; no other letters)
    L R G B               the colour of letter L (adds to or overrides the
                          common palette below)
Lines starting with '#' are comments.

Usage: make_pictures.py PICTURE_FOLDER [--check]
  --check  writes nothing; fails when a generated file differs from its map
"""
import pathlib
import struct
import sys

PALETTE = {
    "k": (0, 0, 0),
    "w": (255, 255, 255),
    "d": (64, 64, 64),
    "g": (128, 128, 128),
    "s": (160, 160, 160),
    "l": (224, 224, 224),
    "r": (255, 0, 0),
    "R": (128, 0, 0),
    "y": (255, 255, 0),
    "o": (128, 128, 0),
    "b": (0, 0, 255),
    "B": (0, 0, 128),
    "c": (0, 255, 255),
    "t": (0, 128, 128),
    "G": (0, 128, 0),
    "Y": (255, 224, 128),
    "O": (224, 160, 32),
    "N": (128, 64, 16),
}


class MapError(Exception):
    pass


def read_map(path):
    size = None
    colours = dict(PALETTE)
    hotspot = None
    rows = []
    in_pixels = False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if in_pixels:
            rows.append(line)
            continue
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "pixels":
            in_pixels = True
        elif words[0] == "size":
            size = (int(words[1]), int(words[2]))
        elif words[0] == "background":
            colours["."] = tuple(int(v) for v in words[1:4])
        elif words[0] == "hotspot":
            hotspot = (int(words[1]), int(words[2]))
        elif len(words[0]) == 1 and len(words) == 4:
            colours[words[0]] = tuple(int(v) for v in words[1:4])
        else:
            raise MapError(f"{path.name}:{number}: unknown line {line!r}")
    if size is None or "." not in colours and hotspot is None:
        raise MapError(f"{path.name}: needs a size and a background")
    width, height = size
    if len(rows) != height:
        raise MapError(f"{path.name}: {len(rows)} rows, expected {height}")
    for y, row in enumerate(rows):
        if len(row) != width:
            raise MapError(f"{path.name}: row {y} has {len(row)} pixels, expected {width}")
        allowed = set(".kw") if hotspot else set(colours)
        unknown = set(row) - allowed
        if unknown:
            raise MapError(f"{path.name}: row {y} has unknown letters {sorted(unknown)}")
    background = colours.get(".")
    if background and hotspot is None:
        for y, row in enumerate(rows):
            for x, letter in enumerate(row):
                if letter != "." and colours[letter] == background:
                    raise MapError(f"{path.name}: ({x}, {y}) has the background colour")
    return {"size": size, "colours": colours, "hotspot": hotspot, "rows": rows}


def bmp_bytes(picture):
    width, height = picture["size"]
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(picture["rows"]):
        line = bytearray()
        for letter in row:
            r, g, b = picture["colours"][letter]
            line += bytes((b, g, r))
        pixels += line + bytes(row_bytes - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
    return file_header + header + bytes(pixels)


def one_bit_rows(picture, bit_of):
    """Rows bottom-up, one bit per pixel, each padded to 4 bytes."""
    width, _ = picture["size"]
    row_bytes = (width + 31) // 32 * 4
    data = bytearray()
    for row in reversed(picture["rows"]):
        line = bytearray(row_bytes)
        for x, letter in enumerate(row):
            if bit_of(letter):
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    return bytes(data)


def cur_bytes(picture):
    width, height = picture["size"]
    hot_x, hot_y = picture["hotspot"]
    xor_mask = one_bit_rows(picture, lambda letter: letter == "w")
    and_mask = one_bit_rows(picture, lambda letter: letter == ".")
    # The image: header with the doubled height of the two masks, a black and
    # a white colour table entry, then the XOR mask and the AND mask.
    image = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 1, 0,
                        len(xor_mask) + len(and_mask), 0, 0, 2, 0)
    image += bytes((0, 0, 0, 0, 255, 255, 255, 0)) + xor_mask + and_mask
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 2, 0, hot_x, hot_y, len(image), 22)
    return directory + entry + image


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = pathlib.Path(argv[1])
    check = "--check" in argv
    stale = []
    try:
        for source in sorted(folder.glob("*.txt")):
            picture = read_map(source)
            suffix, data = (".cur", cur_bytes(picture)) if picture["hotspot"] else (".bmp", bmp_bytes(picture))
            target = source.with_suffix(suffix)
            if check:
                if not target.exists() or target.read_bytes() != data:
                    stale.append(target.name)
            else:
                target.write_bytes(data)
    except MapError as error:
        print(f"make_pictures: {error}", file=sys.stderr)
        return 1
    if stale:
        print("make_pictures: out of date, run make_pictures.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Saves what an X display shows as a PNG, for a failure's message: what the window last showed.

Reads `xwd -root` (x11-apps) of the display and writes its 24- or 32-bit ZPixmap as an RGB PNG
with the standard library alone.

Usage: screen_png.py DISPLAY OUT.png
"""
import struct
import subprocess
import sys
import zlib


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(display, out):
    dump = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                          check=True, capture_output=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colours = fields[19]
    if bits_per_pixel not in (24, 32):
        sys.exit(f"{bits_per_pixel} bits per pixel: not a true-colour screen")
    step = bits_per_pixel // 8
    pixels = dump[header_size + 12 * colours:]
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        if byte_order == 0:  # LSBFirst: B, G, R(, X)
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        else:
            offset = step - 3
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = (line[offset::step], line[offset + 1::step],
                                               line[offset + 2::step])
        rows.append(bytes(rgb))
    with open(out, "wb") as f:
        f.write(png(width, height, rows))


if __name__ == "__main__":
    main(*sys.argv[1:3])

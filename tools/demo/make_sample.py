#!/usr/bin/env python3
"""Writes the demo's download server content: a sample library archive and one module per
3ds Max version, under <root>/homedir/."""
import os
import struct
import sys
import zipfile


def bmp(size, colour):
    """A small uncompressed 24-bit BMP icon."""
    row = bytes(colour) * size + b"\0" * ((4 - size * 3 % 4) % 4)
    pixels = row * size
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def main(root, versions):
    homedir = os.path.join(root, "homedir")
    os.makedirs(os.path.join(homedir, "plugins"), exist_ok=True)
    with zipfile.ZipFile(os.path.join(homedir, "home.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Macro_bx_lister.mcr",
                   'macroScript bx_lister category:"Brixelle" tooltip:"Brixelle lister"\r\n'
                   '(\r\n\ton execute do fileIn "$scripts/Startup/bx_lister.ms"\r\n)\r\n')
        z.writestr("bx_lister.ms", '-- Brixelle lister start-up script\r\nprint "Brixelle ready"\r\n')
        for size in (16, 24):
            z.writestr("icons/bx_lister_%da.bmp" % size, bmp(size, (40, 160, 220)))
            z.writestr("icons/bx_lister_%di.bmp" % size, bmp(size, (120, 120, 120)))
        for name in ("base_bricks.db", "base_mortar.db", "base_stone.db"):
            z.writestr(name, ("%s\n" % name) * 2000, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("temp/", "")
        z.writestr("README.txt", "Brixelle library: bricks, mortar and stone.\r\n",
                   compress_type=zipfile.ZIP_STORED)
    for version in versions:
        with open(os.path.join(homedir, "plugins", "Brixelle_%sx64.dlt" % version), "wb") as f:
            f.write(b"MZ" + ("Brixelle module for 3ds Max %s\n" % version).encode() * 512)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])

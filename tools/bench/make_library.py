#!/usr/bin/env python3
"""Writes a library-like archive: many files, some stored, most deflated, about SIZE megabytes.

make_library.py OUT.zip [FILES] [MEGABYTES]"""
import os
import random
import sys
import zipfile

out = sys.argv[1]
files = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
megabytes = int(sys.argv[3]) if len(sys.argv) > 3 else 200
rng = random.Random(7)
per_file = megabytes * 1024 * 1024 // files
words = [bytes(rng.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(rng.randint(3, 9)))
         for _ in range(4000)]
with zipfile.ZipFile(out, "w") as z:
    for i in range(files):
        folder = "lib%02d/" % (i % 40)
        if i % 5 == 0:
            # Already compressed data (textures, images): stored.
            data = os.urandom(per_file)
            z.writestr(folder + "texture_%04d.bmp" % i, data, compress_type=zipfile.ZIP_STORED)
        else:
            text = b" ".join(rng.choice(words) for _ in range(per_file // 6))[:per_file]
            z.writestr(folder + "base_%04d.db" % i, text, compress_type=zipfile.ZIP_DEFLATED)

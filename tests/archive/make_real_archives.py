#!/usr/bin/env python3
"""Makes, in the directory given, the source tree of a small library (stored and deflated files,
nested and empty directories, an empty file, a UTF-8 name, a read-only file, all with one known
time) and archives of it from real writers: Info-ZIP deflated, stored and streamed (with data
descriptors), and python's zipfile with mixed methods. Run at build time, so that the suite needs no writer while it runs."""
import os
import random
import shutil
import subprocess
import sys
import zipfile

TIME = 1583298368  # 2020-03-04 05:06:08 UTC
DOS_TIME = (2020, 3, 4, 5, 6, 8)


def make_tree(source):
    shutil.rmtree(source, ignore_errors=True)
    os.makedirs(os.path.join(source, "icons", "sub"))
    os.makedirs(os.path.join(source, "empty_dir"))
    big = "".join(f"brick {i}\n" for i in range(20000)).encode()
    larger = "".join(f"mortar {i} {i * i}\n" for i in range(30000)).encode()
    files = {
        "base_bricks.db": big,
        "base_mortar.db": larger,
        "icons/bx_lister_16a.bmp": b"BM\x00\x01\xff\xfe" + big[:999],
        "icons/sub/deep.txt": b"deep",
        "empty.txt": b"",
        "Zi\u00fc\u540d.txt": b"utf-8 name",
        "readonly.txt": b"do not change",
    }
    # Pictures that do not compress, one after another: their stored bytes cross the reader's
    # reads of the archive.
    for i in range(5):
        files[f"icons/noise_{i}.bmp"] = random.Random(i).randbytes(150000)
    for name, data in files.items():
        with open(os.path.join(source, name), "wb") as f:
            f.write(data)
    os.chmod(os.path.join(source, "readonly.txt"), 0o444)


def reset_times(source):
    """Reading the tree moves access times on: every archive is made from the same times."""
    for directory, dirs, names in os.walk(source):
        for name in dirs + names:
            os.utime(os.path.join(directory, name), (TIME, TIME))


def main(out):
    source = os.path.join(out, "source")
    make_tree(source)
    for name, options in (("infozip_deflated.zip", []), ("infozip_stored.zip", ["-0"])):
        target = os.path.join(out, name)
        if os.path.exists(target):
            os.remove(target)
        reset_times(source)
        subprocess.run(["zip", "-q", "-r", *options, target, "."], cwd=source, check=True)
    # Written to a pipe, Info-ZIP cannot seek back: every entry's sizes follow its data in a
    # descriptor.
    reset_times(source)
    with open(os.path.join(out, "infozip_streamed.zip"), "wb") as streamed:
        subprocess.run(["zip", "-q", "-r", "-", "."], cwd=source, check=True, stdout=streamed)
    # Without a timestamp field: its DOS time is a calendar time, read in the reader's zone.
    with zipfile.ZipFile(os.path.join(out, "python_mixed.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        for directory, dirs, names in os.walk(source):
            for name in sorted(dirs) + sorted(names):
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, source)
                info = zipfile.ZipInfo(relative + ("/" if name in dirs else ""), DOS_TIME)
                info.external_attr = (os.stat(path).st_mode & 0xFFFF) << 16
                if name in dirs:
                    info.external_attr |= 0x10
                    z.writestr(info, b"")
                    continue
                info.compress_type = (zipfile.ZIP_STORED if name.endswith(".txt")
                                      else zipfile.ZIP_DEFLATED)
                with open(path, "rb") as f:
                    z.writestr(info, f.read())
    reset_times(source)


if __name__ == "__main__":
    main(sys.argv[1])

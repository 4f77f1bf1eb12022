#!/usr/bin/env python3
"""Extracts archives written by several real ZIP writers with the archive layer and compares
every entry, byte for byte, and every result with what python's zipfile reads.

usage: differential.py EXTRACT_TOOL [--large]   (--large adds an entry past 4 GiB)"""
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

BOUNDARIES = [0, 1, 16383, 16384, 16385, 16454, 32767, 32768, 32769, 262143, 262144, 262145,
              3 * 65536 + 1, 1048576 + 3]


def contents(size, rng):
    """Zeros, random bytes, a random head with a zero tail, and text, each of the size."""
    head = size // 5
    text = b"brick wall texture library " * (size // 27 + 1)
    return {
        "zeros": bytes(size),
        "random": rng.randbytes(size),
        "zero_tail": rng.randbytes(head) + bytes(size - head),
        "text": text[:size],
    }


def make_tree(root, rng):
    os.makedirs(os.path.join(root, "icons", "dark"))
    for size in BOUNDARIES:
        for kind, data in contents(size, rng).items():
            with open(os.path.join(root, f"{kind}_{size}.bin"), "wb") as f:
                f.write(data)
    with open(os.path.join(root, "icons", "dark", "bx_lister_16a.bmp"), "wb") as f:
        f.write(b"BM" + bytes(822))


def python_writer(level, method, force_zip64=False):
    def write(tree, target):
        with zipfile.ZipFile(target, "w", method, compresslevel=level) as z:
            for folder, dirs, files in sorted(os.walk(tree)):
                dirs.sort()
                for name in sorted(files):
                    path = os.path.join(folder, name)
                    arcname = os.path.relpath(path, tree)
                    if force_zip64:
                        with open(path, "rb") as source, z.open(
                                zipfile.ZipInfo.from_file(path, arcname), "w",
                                force_zip64=True) as out:
                            shutil.copyfileobj(source, out)
                    else:
                        z.write(path, arcname)
    return write


def tool_writer(*command):
    def write(tree, target):
        subprocess.run([c.replace("TARGET", target) for c in command], cwd=tree, check=True,
                       stdout=subprocess.DEVNULL)
    return write


WRITERS = {
    **{f"zip-{level}": tool_writer("zip", "-q", "-r", f"-{level}", "TARGET", ".")
       for level in range(10)},
    "zip-fz": tool_writer("zip", "-q", "-r", "-fz", "-6", "TARGET", "."),
    "zip-stored-mixed": tool_writer("zip", "-q", "-r", "-n", ".bmp:random_262144.bin", "TARGET",
                                    "."),
    **{f"python-deflated-{level}": python_writer(level, zipfile.ZIP_DEFLATED)
       for level in range(10)},
    "python-stored": python_writer(None, zipfile.ZIP_STORED),
    "python-zip64": python_writer(6, zipfile.ZIP_DEFLATED, force_zip64=True),
    "bsdtar-deflate": tool_writer("bsdtar", "-a", "-cf", "TARGET", "."),
    "bsdtar-store": tool_writer("bsdtar", "--format", "zip", "--options", "zip:compression=store",
                                "-cf", "TARGET", "."),
}


def digest_of_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        while chunk := f.read(1 << 20):
            h.update(chunk)
    return h.hexdigest()


def digest_of_entry(z, info):
    h = hashlib.sha256()
    with z.open(info) as f:
        while chunk := f.read(1 << 20):
            h.update(chunk)
    return h.hexdigest()


def compare(tool, archive, work):
    """Returns the faults found: results other than Ok, and entries that differ."""
    out = os.path.join(work, "out")
    shutil.rmtree(out, ignore_errors=True)
    run = subprocess.run([tool, archive, out], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"extraction failed: {run.stderr.strip()}"]
    lines = run.stdout.splitlines()
    faults = []
    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
        if len(lines) != len(infos):
            return [f"{len(lines)} results for {len(infos)} entries"]
        for info, line in zip(infos, lines):
            index, result, name = line.split(" ", 2)
            if result != "0":
                faults.append(f"{info.filename}: result 0x{result}")
                continue
            path = os.path.join(out, info.filename)
            if info.is_dir():
                if not os.path.isdir(path):
                    faults.append(f"{info.filename}: directory missing")
            elif not os.path.isfile(path):
                faults.append(f"{info.filename}: file missing")
            elif os.path.getsize(path) != info.file_size or \
                    digest_of_file(path) != digest_of_entry(z, info):
                faults.append(f"{info.filename}: bytes differ")
    return faults


def many_entries(target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_STORED) as z:
        for i in range(70000):
            z.writestr(f"d{i % 7}/e{i}.txt", str(i))


def large_entry(work, target):
    tree = os.path.join(work, "large")
    os.makedirs(tree)
    with open(os.path.join(tree, "sparse.db"), "wb") as f:
        f.truncate((4 << 30) + 65537)
        f.seek(1 << 30)
        f.write(b"middle")
    subprocess.run(["zip", "-q", "-1", target, "sparse.db"], cwd=tree, check=True)
    shutil.rmtree(tree)


def main():
    tool = os.path.abspath(sys.argv[1])
    large = "--large" in sys.argv[2:]
    rng = random.Random(20261216)
    failures = 0
    with tempfile.TemporaryDirectory(prefix="brixelle-differential-") as work:
        tree = os.path.join(work, "tree")
        make_tree(tree, rng)
        archives = []
        for name, write in WRITERS.items():
            target = os.path.join(work, name + ".zip")
            write(tree, target)
            archives.append((name, target))
        target = os.path.join(work, "many.zip")
        many_entries(target)
        archives.append(("python-70000-entries", target))
        if large:
            target = os.path.join(work, "large.zip")
            large_entry(work, target)
            archives.append(("zip-past-4GiB", target))
        for name, archive in archives:
            faults = compare(tool, archive, work)
            with zipfile.ZipFile(archive) as z:
                entries = len(z.infolist())
            print(f"{'FAIL' if faults else 'ok  '} {name}: {entries} entries")
            for fault in faults[:10]:
                print(f"     {fault}")
            failures += bool(faults)
            os.remove(archive)
    print(f"{len(archives) - failures} of {len(archives)} archives extracted exactly")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the page check of the Windows build under Wine and of the Linux build on a screen of the
same size, with 2, 4 and 10 versions of 3ds Max: both must find every page whole, and every
widget must lie where the other build puts it, within a few pixels.
Usage: compare_geometry.py LINUX_PAGE_CHECK WINDOWS_PAGE_CHECK (Wine set up by the caller)"""
import os
import re
import subprocess
import sys

TOLERANCE = 6  # pixels: the same font still rasterises a little differently
# ... and a long text sums those differences: a width or height may differ by a share of itself.
SHARE = 0.02


def apart(ours, theirs):
    (x, y, w, h), (x2, y2, w2, h2) = ours, theirs
    return (max(abs(x - x2), abs(y - y2)) > TOLERANCE
            or abs(w - w2) > max(TOLERANCE, SHARE * w) or abs(h - h2) > max(TOLERANCE, SHARE * h))


def run(command, env=None):
    result = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24 -dpi 96"] + command,
                            capture_output=True, env=env, timeout=600,
                            encoding="utf-8", errors="replace")
    return result.returncode, result.stdout, result.stderr


def widgets(output):
    rows = []
    for line in output.splitlines():
        parts = [part.strip() for part in line.split("|")]
        if len(parts) == 3:
            rows.append((parts[0], parts[1], [int(n) for n in parts[2].split()]))
    return rows


def main(linux, windows):
    failed = False
    for versions in ("2", "4", "10"):
        # The program's own platform, whatever the caller's default is.
        status, out, err = run(["wine", windows, versions],
                               dict(os.environ, QT_QPA_PLATFORM="windows"))
        faults = [line for line in err.splitlines() if ": " in line and not line.startswith(
            ("wine", "fixme", "err:", "QStandardPaths"))]
        area = re.search(r"available (\d+)x(\d+)", out)
        if status != 0 or not area:
            print(f"{versions} versions: the Windows build's pages are not whole:\n{err}")
            failed = True
            continue
        size = f"{area.group(1)}x{area.group(2)}"
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        result = subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {size}x24 -dpi 96", linux,
                                 versions], capture_output=True, env=env, timeout=600,
                                encoding="utf-8", errors="replace")
        if result.returncode != 0:
            print(f"{versions} versions: the Linux build's pages are not whole:\n{result.stderr}")
            failed = True
            continue
        ours, theirs = widgets(result.stdout), widgets(out)
        differ = [(a, b) for a, b in zip(ours, theirs) if a[:2] != b[:2] or apart(a[2], b[2])]
        if len(ours) != len(theirs) or differ:
            failed = True
            print(f"{versions} versions on {size}: {len(ours)} widgets on Linux, "
                  f"{len(theirs)} on Windows, {len(differ)} placed apart")
            for a, b in differ[:20]:
                print(f"    Linux {a}\n    Windows {b}")
        else:
            print(f"{versions} versions on {size}: {len(ours)} widgets whole and placed alike")
        if faults:
            print("\n".join(faults))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

#!/usr/bin/env python3
"""Reads Windows executables as Windows would load them, for what Wine cannot show.

Wine brings DLLs of its own that Windows lacks (every prefix has a builtin zlib1.dll) and has no
elevation prompt, so a program can run under Wine and still not start on Windows, or put a
prompt in front of a standard user. This reads each executable itself:
  - its import and delay-load tables: every DLL must be on the allow-list below, of DLLs that
    every supported Windows (10 and 11, x64) has in System32;
  - its manifest's requested execution level, where one is expected (--level NAME=LEVEL);
  - the Unix paths it holds, where asked (--no-unix-paths NAME): each must be explained in
    unix_paths.py, as one that is never opened on Windows.

Usage: check_executables.py [--level NAME=LEVEL ...] [--no-unix-paths NAME ...] EXE-OR-FOLDER ...
A folder is searched for *.exe. Exits 1 on any DLL outside the list, a wrong level or a Unix
path that is not explained.
"""
import argparse
import pathlib
import re
import struct
import sys

from unix_paths import ALLOWED as EXPLAINED_UNIX_PATHS, unexplained

# Each of these is part of every Windows 10 and 11 (x64) in System32, and why we use it.
ALLOWED = {
    "advapi32.dll": "registry, process tokens and accounts",
    "crypt32.dll": "the system's trusted root certificates, which Qt hands to OpenSSL",
    "dwmapi.dll": "Qt's windows platform: the desktop compositor",
    "gdi32.dll": "Qt's windows platform: drawing",
    "imm32.dll": "Qt's windows platform: input methods",
    "iphlpapi.dll": "Qt Network: network interfaces",
    "kernel32.dll": "the system itself",
    "msvcrt.dll": "the C runtime MinGW builds on, part of Windows since Windows 2000",
    "netapi32.dll": "Qt Core: the machine's network name",
    "ole32.dll": "COM: Qt's drag and drop, known folders",
    "oleaut32.dll": "COM automation: Qt's accessibility",
    "shell32.dll": "shell folders and opening files",
    "user32.dll": "windows and messages",
    "userenv.dll": "Qt Core: the user's profile directory",
    "uxtheme.dll": "Qt's Windows Vista style",
    "version.dll": "Qt Core: version resources",
    "winmm.dll": "Qt Core: timer resolution",
    "ws2_32.dll": "sockets",
    "wtsapi32.dll": "terminal sessions: who is signed in to this session",
}

LEVEL = re.compile(rb'requestedExecutionLevel[^>]*level\s*=\s*"([A-Za-z]+)"')


class PeFile:
    def __init__(self, path):
        self.data = path.read_bytes()
        if self.data[:2] != b"MZ":
            raise ValueError("not an executable")
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        sections, optional_size = struct.unpack_from("<H12xH", self.data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        if magic != 0x20B:
            raise ValueError("not a 64-bit executable")
        self.image_base = struct.unpack_from("<Q", self.data, optional + 24)[0]
        count = struct.unpack_from("<I", self.data, optional + 108)[0]
        self.directories = [struct.unpack_from("<II", self.data, optional + 112 + 8 * i)
                            for i in range(count)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", self.data, table + 40 * i + 8)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for address, size, raw in self.sections:
            if address <= rva < address + size:
                return raw + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def _descriptor_names(self, index, layout, name_of):
        """The DLL names of an import table: descriptors of `layout` up to an all-zero one."""
        names = []
        rva, _ = self.directory(index)
        size = struct.calcsize(layout)
        while rva:
            fields = struct.unpack_from(layout, self.data, self.offset(rva))
            if not any(fields):
                break
            names.append(self.string(name_of(fields)))
            rva += size
        return names

    def imports(self):
        return self._descriptor_names(1, "<5I", lambda fields: fields[3])

    def delay_imports(self):
        # The old form holds addresses, not offsets from the image's base.
        return self._descriptor_names(
            13, "<8I", lambda f: f[1] if f[0] & 1 else f[1] - self.image_base)

    def manifests(self):
        base, _ = self.directory(2)
        if not base:
            return []
        root = self.offset(base)

        def entries(at):
            named, numbered = struct.unpack_from("<12xHH", self.data, at)
            for i in range(named + numbered):
                yield struct.unpack_from("<II", self.data, at + 16 + 8 * i)

        found = []
        for kind, target in entries(root):
            if kind != 24 or not target & 0x80000000:  # RT_MANIFEST
                continue
            for _, names in entries(root + (target & 0x7FFFFFFF)):
                for _, language in entries(root + (names & 0x7FFFFFFF)):
                    rva, size = struct.unpack_from("<II", self.data, root + language)
                    start = self.offset(rva)
                    found.append(self.data[start:start + size])
        return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--level", action="append", default=[],
                        help="NAME=LEVEL: the executable NAME must ask for LEVEL")
    parser.add_argument("--no-unix-paths", action="append", default=[], metavar="NAME",
                        help="the executable NAME may hold only the explained Unix paths")
    parser.add_argument("paths", nargs="+", type=pathlib.Path)
    arguments = parser.parse_args()
    levels = dict(item.split("=", 1) for item in arguments.level)

    executables = []
    for path in arguments.paths:
        if path.is_dir():
            # CMake's own probes are no program of ours.
            executables += sorted(p for p in path.rglob("*.exe") if "CMakeFiles" not in p.parts)
        else:
            executables.append(path)
    if not executables:
        print("no executables found", file=sys.stderr)
        return 1

    faults = []
    seen = set()
    for exe in executables:
        pe = PeFile(exe)
        imported = pe.imports()
        delayed = pe.delay_imports()
        unknown = sorted({n for n in imported + delayed if n.lower() not in ALLOWED})
        listing = ", ".join(imported) + (f"; delay-loaded: {', '.join(delayed)}" if delayed else "")
        print(f"{exe}: {listing}")
        if unknown:
            faults.append(f"{exe}: imports {', '.join(unknown)}, which Windows does not ship")
        if exe.name in levels:
            seen.add(exe.name)
            asked = [LEVEL.search(m) for m in pe.manifests()]
            asked = [m.group(1).decode() for m in asked if m]
            print(f"{exe}: manifest asks for {', '.join(asked) or 'nothing'}")
            if asked != [levels[exe.name]]:
                faults.append(f"{exe}: its manifest must ask for {levels[exe.name]}, "
                              f"not {', '.join(asked) or 'nothing'}")
        if exe.name in arguments.no_unix_paths:
            seen.add(exe.name)
            stray = unexplained(pe.data)
            for path in stray:
                faults.append(f"{exe}: holds the Unix path {path}, which Windows would read as a "
                              "folder on the current drive that any user may make")
            if not stray:
                print(f"{exe}: no Unix paths but the explained ones "
                      f"({len(EXPLAINED_UNIX_PATHS)} allowed)")
    for name in sorted((set(levels) | set(arguments.no_unix_paths)) - seen):
        faults.append(f"{name}: not among the executables read")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

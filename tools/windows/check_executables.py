#!/usr/bin/env python3
"""Reads Windows executables as Windows would load them, for what Wine cannot show.

Wine brings DLLs of its own that Windows lacks (every prefix has a builtin zlib1.dll) and has no
elevation prompt, so a program can run under Wine and still not start on Windows, or put a
prompt in front of a standard user. This reads each executable itself:
  - its import and delay-load tables: every DLL must be on the allow-list below, of DLLs that
    every supported Windows (10 and 11, x64) has in System32;
  - that every DLL outside Windows' KnownDLLs is delay-loaded, never a plain import, and that
    a program delay-loading any imports SetDefaultDllDirectories: Windows takes a DLL it does
    not know from the program's own folder first, and a plain import is loaded before any code
    of ours could narrow that search;
  - its manifest's requested execution level, where one is expected (--level NAME=LEVEL);
  - the Unix paths a shipped executable holds, the programs it carries included
    (--no-unix-paths EXE, a stripped release: a build's own debugging data names the build
    machine's folders, which nothing opens): each must be explained in unix_paths.py, as one
    that is never opened on Windows;
  - the Authenticode signature of each executable named with --signed, and of every executable
    carried inside it (osslsigncode verify, against --ca-file).

Usage: check_executables.py [--level NAME=LEVEL ...] [--no-unix-paths EXE ...]
                            [--signed EXE ... --ca-file PEM] EXE-OR-FOLDER ...
A folder is searched for *.exe. Exits 1 on any fault found.
"""
import argparse
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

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

# Those of the list above that Windows 10 and 11 load from System32 whatever the search order
# (HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs). Every other DLL is looked
# for in the program's folder first.
KNOWN_DLLS = {
    "advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "shell32.dll", "user32.dll", "ws2_32.dll",
}

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"  # and 11: one identifier for both
OLDER_WINDOWS = {
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Windows Vista",
}
SUPPORTED_OS = re.compile(rb'supportedOS\s+Id\s*=\s*"(\{[0-9A-Fa-f-]+\})"')

LEVEL = re.compile(rb'requestedExecutionLevel[^>]*level\s*=\s*"([A-Za-z]+)"')


class PeFile:
    def __init__(self, path):
        self._read(path.read_bytes())

    def _read(self, data):
        self.data = data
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
        self.raw_end = 0
        table = optional + optional_size
        for i in range(sections):
            virtual_size, address, raw_size, raw_offset = struct.unpack_from(
                "<IIII", self.data, table + 40 * i + 8)
            self.sections.append((address, max(virtual_size, raw_size), raw_offset))
            self.raw_end = max(self.raw_end, raw_offset + raw_size)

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

    def imported_functions(self, dll):
        """The names a plain import of `dll` takes by name."""
        rva, _ = self.directory(1)
        while rva:
            lookup, _, _, name, first = struct.unpack_from("<5I", self.data, self.offset(rva))
            if not (lookup or name or first):
                break
            if self.string(name).lower() == dll.lower():
                return self._thunk_names(lookup or first)
            rva += 20
        return []

    def _thunk_names(self, rva):
        names = []
        while True:
            thunk = struct.unpack_from("<Q", self.data, self.offset(rva))[0]
            if not thunk:
                return names
            if not thunk >> 63:  # by name: a hint, then the name
                names.append(self.string((thunk & 0x7FFFFFFF) + 2))
            rva += 8

    def in_image(self, rva):
        return any(address <= rva < address + size for address, size, _ in self.sections)

    def delay_imports(self):
        # The old form holds addresses, not offsets from the image's base.
        listed = self._descriptor_names(
            13, "<8I", lambda f: f[1] if f[0] & 1 else f[1] - self.image_base)
        return listed or self._unlisted_delay_imports()

    def _unlisted_delay_imports(self):
        """Delay-load descriptors that no directory entry points to.

        GNU ld links the descriptors of dlltool's delay-load libraries without filling in the
        delay-import directory; Windows does not need it, as the program's own helper reads
        them. They are found by their shape: attributes 1 (offsets from the image's base), the
        DLL's name, its handle, import address and name tables inside the image, no time stamp.
        """
        names = set()
        for address, size, raw in self.sections:
            for match in re.finditer(rb"[A-Za-z0-9_.-]+\.dll\0", self.data[raw:raw + size],
                                     re.IGNORECASE):
                names.update(range(address + match.start(), address + match.end() - 5))
        found = []
        for match in re.finditer(rb"\x01\x00\x00\x00", self.data):
            at = match.start()
            if at % 4 or at + 32 > len(self.data):
                continue
            if struct.unpack_from("<I", self.data, at + 4)[0] not in names:
                continue
            fields = struct.unpack_from("<8I", self.data, at)
            if not fields[7] and all(self.in_image(f) for f in fields[2:5]):
                found.append(self.string(fields[1]))
        return found

    def embedded_executables(self):
        """Every PE image carried inside this one's bytes (a resource, say), whole."""
        found = []
        start = 1
        while True:
            start = self.data.find(b"MZ", start)
            if start < 0:
                return found
            header = start + 0x40
            if header <= len(self.data):
                pe = start + struct.unpack_from("<I", self.data, start + 0x3C)[0]
                if self.data[pe:pe + 4] == b"PE\0\0":
                    try:
                        inner = PeFile.from_bytes(self.data[start:])
                        found.append((start, inner.data[:inner.file_size()]))
                    except (ValueError, struct.error):
                        pass
            start += 2

    @classmethod
    def from_bytes(cls, data):
        pe = cls.__new__(cls)
        pe._read(bytes(data))
        return pe

    def file_size(self):
        """The end of the last section's bytes or of the signature, whichever is later."""
        certificates, length = self.directory(4)  # a file offset, not an address
        return max(self.raw_end, certificates + length)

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


def import_faults(name, pe):
    """What is wrong with the imports of `pe`, printing what it imports."""
    imported = pe.imports()
    delayed = pe.delay_imports()
    listing = ", ".join(imported) + (f"; delay-loaded: {', '.join(delayed)}" if delayed else "")
    print(f"{name}: {listing}")
    faults = []
    unknown = sorted({n for n in imported + delayed if n.lower() not in ALLOWED})
    if unknown:
        faults.append(f"{name}: imports {', '.join(unknown)}, which Windows does not ship")
    searched = sorted({n for n in imported if n.lower() not in KNOWN_DLLS})
    if searched:
        faults.append(f"{name}: imports {', '.join(searched)} plainly, which Windows looks for "
                      "in the program's folder first: delay-load it")
    if delayed and "SetDefaultDllDirectories" not in pe.imported_functions("kernel32.dll"):
        faults.append(f"{name}: delay-loads DLLs but never calls SetDefaultDllDirectories, so "
                      "they are looked for in the program's folder first")
    return faults


def signature_faults(name, path, ca_file):
    """osslsigncode's verdict on the file at `path`, shown as `name`."""
    verdict = subprocess.run(["osslsigncode", "verify", "-CAfile", str(ca_file), "-in", str(path)],
                             capture_output=True, text=True)
    if verdict.returncode == 0 and "Signature verification: ok" in verdict.stdout:
        print(f"{name}: signature verified")
        return []
    reason = (verdict.stdout + verdict.stderr).strip().splitlines()
    return [f"{name}: its signature does not verify ({reason[-1] if reason else 'no output'})"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--level", action="append", default=[],
                        help="NAME=LEVEL: the executable NAME must ask for LEVEL")
    parser.add_argument("--no-unix-paths", action="append", default=[], type=pathlib.Path,
                        metavar="EXE", help="EXE may hold only the explained Unix paths")
    parser.add_argument("--signed", action="append", default=[], type=pathlib.Path,
                        help="EXE: it and every executable inside it must be signed")
    parser.add_argument("--ca-file", type=pathlib.Path,
                        help="the certificates the signatures are verified against")
    parser.add_argument("paths", nargs="+", type=pathlib.Path)
    arguments = parser.parse_args()
    levels = dict(item.split("=", 1) for item in arguments.level)
    if arguments.signed and not arguments.ca_file:
        parser.error("--signed needs --ca-file")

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
        faults += import_faults(exe, pe)
        # What a program carries inside it runs too: a logon program in its resources, say.
        for at, inner in pe.embedded_executables():
            faults += import_faults(f"{exe} (carried at {at:#x})", PeFile.from_bytes(inner))
        if exe.name in levels:
            seen.add(exe.name)
            asked = [LEVEL.search(m) for m in pe.manifests()]
            asked = [m.group(1).decode() for m in asked if m]
            print(f"{exe}: manifest asks for {', '.join(asked) or 'nothing'}")
            if asked != [levels[exe.name]]:
                faults.append(f"{exe}: its manifest must ask for {levels[exe.name]}, "
                              f"not {', '.join(asked) or 'nothing'}")
            # The program needs Windows 10: it claims nothing older, and says it knows 10 and 11.
            named = {i.decode().lower() for m in pe.manifests() for i in SUPPORTED_OS.findall(m)}
            if WINDOWS_10 not in named:
                faults.append(f"{exe}: its manifest does not name Windows 10 and 11 in supportedOS")
            for older in sorted(named & set(OLDER_WINDOWS)):
                faults.append(f"{exe}: its manifest claims {OLDER_WINDOWS[older]}, which the "
                              "program does not support")
    for name in sorted(set(levels) - seen):
        faults.append(f"{name}: not among the executables read")

    for exe in arguments.no_unix_paths:
        stray = unexplained(PeFile(exe).data)
        for path in stray:
            faults.append(f"{exe}: holds the Unix path {path}, which Windows would read as a "
                          "folder on the current drive that any user may make")
        if not stray:
            print(f"{exe}: no Unix paths but the explained ones "
                  f"({len(EXPLAINED_UNIX_PATHS)} allowed)")

    for exe in arguments.signed:
        faults += signature_faults(exe, exe, arguments.ca_file)
        carried = PeFile(exe).embedded_executables()
        with tempfile.TemporaryDirectory() as folder:
            for at, inner in carried:
                copy = pathlib.Path(folder) / f"carried-{at:x}.exe"
                copy.write_bytes(inner)
                faults += signature_faults(f"{exe} (carried at {at:#x})", copy, arguments.ca_file)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Pieces of the DLL planting test that read executables.

  forwards DLL NAME   a .def for a canary named NAME that forwards every named export of DLL
                      (a System32 DLL) to C:\\Windows\\System32\\NAME.dll
  carried EXE OUT     writes the executable that EXE carries inside it (the logon program in
                      the setup's resources) to OUT; exits 1 if it carries none or several
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "windows"))
from check_executables import PeFile  # noqa: E402


def exported_names(pe):
    rva, _ = pe.directory(0)
    if not rva:
        return []
    at = pe.offset(rva)
    count = struct.unpack_from("<I", pe.data, at + 24)[0]  # NumberOfNames
    names = struct.unpack_from("<I", pe.data, at + 32)[0]  # AddressOfNames
    return [pe.string(struct.unpack_from("<I", pe.data, pe.offset(names) + 4 * i)[0])
            for i in range(count)]


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "forwards":
        pe = PeFile(pathlib.Path(arguments[1]))
        name = arguments[2]
        lines = ["EXPORTS"] + [f'{export} = "C:\\Windows\\System32\\{name}.{export}"'
                               for export in exported_names(pe)]
        print("\n".join(lines))
        return 0
    if len(arguments) == 3 and arguments[0] == "carried":
        carried = PeFile(pathlib.Path(arguments[1])).embedded_executables()
        if len(carried) != 1:
            print(f"{arguments[1]} carries {len(carried)} executables, not one", file=sys.stderr)
            return 1
        pathlib.Path(arguments[2]).write_bytes(carried[0][1])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""Fails when Windows XP SP3 would refuse to load the exe.

    check_xp_imports.py EXE [--list xp_imports.tsv]

Reads the exe's PE header with a reader of its own: a 32-bit x86 image whose subsystem and
operating-system versions are at most 5.1 (XP), and whose every imported function is in the list
(xp_imports.tsv beside this file) with a minimum client no newer than Windows XP. A function the
list does not know fails too, naming what to look up. Prints what it checked; exits 1 on a fault.
"""

import argparse
import struct
import sys
from pathlib import Path

LIST = Path(__file__).with_name("xp_imports.tsv")
# The minimum clients that load on XP SP3; "msvcrt.dll" marks the system's own C runtime.
OLD_ENOUGH = {"Windows 2000 Professional", "Windows XP", "msvcrt.dll"}
MACHINE_I386 = 0x14C


class PeImage:
    """The few fields of a PE image that say which Windows loads it."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        if self.magic != 0x10B:
            raise ValueError("not a PE32 (32-bit) image")
        (self.os_major, self.os_minor, _, _, self.subsystem_major,
         self.subsystem_minor) = struct.unpack_from("<HHHHHH", data, optional + 40)
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + 96
        self.import_rva = struct.unpack_from("<I", data, directories + 8)[0]
        self.sections = []
        at = optional + optional_size
        for _ in range(sections):
            _, virtual_size, rva, raw_size, raw_at = struct.unpack_from("<8sIIII", data, at)
            self.sections.append((rva, max(virtual_size, raw_size), raw_at))
            at += 40

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def text(self, rva):
        at = self.offset(rva)
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    def imports(self):
        """(dll, function) for every function imported by name; (dll, "#n") by ordinal."""
        found = []
        at = self.offset(self.import_rva)
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, at)
            if name == 0:
                break
            dll = self.text(name)
            entry = self.offset(lookup or thunks)
            while True:
                value = struct.unpack_from("<I", self.data, entry)[0]
                if value == 0:
                    break
                found.append((dll, f"#{value & 0xFFFF}" if value & 0x80000000 else self.text(value + 2)))
                entry += 4
            at += 20
        return found


def read_list(path):
    known = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        dll, function, minimum, _page = line.split("\t")
        known[(dll.lower(), function)] = minimum
    return known


def faults(image, known):
    found = []
    if image.machine != MACHINE_I386:
        found.append(f"machine {image.machine:#x}, not i386")
    for what, major, minor in (("subsystem", image.subsystem_major, image.subsystem_minor),
                               ("operating system", image.os_major, image.os_minor)):
        if (major, minor) > (5, 1):
            found.append(f"the {what} version is {major}.{minor}: XP (5.1) refuses an image that asks for more")
    for dll, function in image.imports():
        minimum = known.get((dll.lower(), function))
        if minimum is None:
            found.append(f"{dll} {function}: not in the list; add its Minimum supported client from Microsoft Learn")
        elif minimum not in OLD_ENOUGH:
            found.append(f"{dll} {function}: needs {minimum}, which XP is not (look it up at run time instead)")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe", type=Path)
    parser.add_argument("--list", type=Path, default=LIST)
    args = parser.parse_args()
    image = PeImage(args.exe.read_bytes())
    imports = image.imports()
    problems = faults(image, read_list(args.list))
    print(f"{args.exe}: subsystem {image.subsystem_major}.{image.subsystem_minor}, "
          f"operating system {image.os_major}.{image.os_minor}, {len(imports)} imported functions from "
          f"{len({dll.lower() for dll, _ in imports})} system libraries")
    for problem in problems:
        print(f"  not for Windows XP: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Fails when Windows XP SP3 would refuse to load the exe.

    check_xp_imports.py EXE [--list xp_imports.tsv] [--headers]

Reads the exe's PE header with a reader of its own: a 32-bit x86 image whose subsystem and
operating-system versions are at most 5.1 (XP), and whose every imported function is in the list
(xp_imports.tsv beside this file) with a minimum client no newer than Windows XP. A function the
list does not know fails too, naming what to look up. Prints what it checked; exits 1 on a fault.

--headers (EXE may then be left out) checks the list itself against mingw-w64's headers built for
XP (_WIN32_WINNT=0x0501): a function the list calls old enough for XP must be declared there. A
function the headers declare though the list names a newer Windows is only reported: the headers
leave some newer functions unguarded, and the list follows Microsoft's pages.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
from pathlib import Path

LIST = Path(__file__).with_name("xp_imports.tsv")
# The minimum clients that load on XP SP3; "msvcrt.dll" marks the system's own C runtime.
OLD_ENOUGH = {"Windows NT Workstation 4.0", "Windows 2000 Professional", "Windows XP", "msvcrt.dll"}
XP_COMPILER = ["i686-w64-mingw32-gcc", "-D_WIN32_WINNT=0x0501", "-DWINVER=0x0501", "-x", "c", "-c",
               "-o", "/dev/null", "-"]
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
    """{(dll, function): minimum client}; columns after the third (page, source) are not needed."""
    known = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) < 3:
            raise ValueError(f"{path}:{number}: needs DLL, function and minimum client, tab-separated")
        dll, function, minimum = (field.strip() for field in fields[:3])
        known[(dll.lower(), function)] = minimum
    return known


def undeclared_at_xp(functions):
    """The functions that windows.h does not declare when built for XP.

    One translation unit takes the address of each; the compiler names every undeclared one. The
    rest are compiled again on their own, so that a misread message cannot pass one as declared.
    """
    def compile_(names):
        source = "#include <windows.h>\n" + "".join(
            f"void *probe_{index} = (void *)&{name};\n" for index, name in enumerate(names))
        return subprocess.run(XP_COMPILER, input=source, text=True, capture_output=True,
                              env={**os.environ, "LC_ALL": "C"})

    first = compile_(functions)
    missing = set(re.findall(r"[\u2018'](\w+)[\u2019'] undeclared", first.stderr)) if first.returncode else set()
    rest = [name for name in functions if name not in missing]
    again = compile_(rest)
    if again.returncode:
        raise RuntimeError("windows.h built for XP rejects more than undeclared names:\n" + again.stderr)
    return missing


def header_faults(known):
    functions = sorted({function for (dll, function) in known if dll != "msvcrt.dll"})
    missing = undeclared_at_xp(functions)
    faults, notes = [], []
    for (dll, function), minimum in sorted(known.items(), key=lambda item: item[0][1]):
        if dll == "msvcrt.dll":
            continue
        old = minimum in OLD_ENOUGH
        if old and function in missing:
            faults.append(f"{dll} {function}: the list says {minimum}, but windows.h hides it below "
                          "_WIN32_WINNT 0x0501; read its page again")
        elif not old and function not in missing:
            notes.append(f"{dll} {function}: the list says {minimum}; windows.h declares it for XP all the same")
    return len(functions), len(missing), faults, notes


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
    parser.add_argument("exe", type=Path, nargs="?")
    parser.add_argument("--list", type=Path, default=LIST)
    parser.add_argument("--headers", action="store_true",
                        help="check the list against mingw-w64's headers built for XP")
    args = parser.parse_args()
    known = read_list(args.list)
    failed = False
    if args.headers:
        checked, hidden, problems, notes = header_faults(known)
        print(f"{args.list.name}: {checked} functions, {hidden} of them hidden from XP builds by windows.h")
        for note in notes:
            print(f"  note: {note}")
        for problem in problems:
            print(f"  not as the list says: {problem}")
        failed = bool(problems)
    if args.exe is None:
        if not args.headers:
            parser.error("name the exe, or give --headers")
        return 1 if failed else 0
    image = PeImage(args.exe.read_bytes())
    imports = image.imports()
    problems = faults(image, known)
    print(f"{args.exe}: subsystem {image.subsystem_major}.{image.subsystem_minor}, "
          f"operating system {image.os_major}.{image.os_minor}, {len(imports)} imported functions from "
          f"{len({dll.lower() for dll, _ in imports})} system libraries")
    for problem in problems:
        print(f"  not for Windows XP: {problem}")
    return 1 if problems or failed else 0


if __name__ == "__main__":
    sys.exit(main())

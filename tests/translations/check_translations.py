#!/usr/bin/env python3
"""Checks the window's translations against the sources.

Runs lupdate over the sources into copies of the .ts files and fails when any copy has an entry
that is unfinished (a text without its translation, or one added to the sources since), vanished
or obsolete (a text the sources no longer have), or whose translation does not keep the source's
placeholders (%1, %L2, ...). With --self-test, shows that each of those faults is caught.

Usage: check_translations.py --lupdate LUPDATE --sources DIR... --ts FILE...
"""
import argparse
import collections
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?[1-9]")


def faults_of(ts_path):
    faults = []
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            text = (translation.text or "") if translation is not None else ""
            where = f"{name}: {source!r}"
            if kind in ("unfinished", "missing"):
                faults.append(f"not translated: {where}")
            elif kind in ("vanished", "obsolete"):
                faults.append(f"no longer in the sources: {where}")
            elif not text.strip():
                faults.append(f"empty translation: {where}")
            elif collections.Counter(PLACEHOLDER.findall(source)) != collections.Counter(
                    PLACEHOLDER.findall(text)):
                faults.append(f"placeholders differ: {where} -> {text!r}")
    return faults


def check(lupdate, sources, ts_files):
    failed = False
    with tempfile.TemporaryDirectory() as scratch:
        for ts in ts_files:
            copy = f"{scratch}/{ts.rsplit('/', 1)[-1]}"
            shutil.copyfile(ts, copy)
            subprocess.run([lupdate, "-silent", "-locations", "none", *sources, "-ts", copy],
                           check=True)
            for fault in faults_of(copy):
                print(f"{ts}: {fault}")
                failed = True
    return not failed


SAMPLE = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context><name>startPage</name>
<message><source>Exit</source><translation>Beenden</translation></message>
<message><source>Install %1 of %2</source><translation>%1 von %2 installieren</translation></message>
{extra}
</context></TS>
"""


def self_test():
    cases = {
        "": [],
        '<message><source>Back</source><translation type="unfinished"></translation></message>':
            ["not translated"],
        '<message><source>Old</source><translation type="vanished">Alt</translation></message>':
            ["no longer in the sources"],
        '<message><source>Gone</source><translation type="obsolete">Weg</translation></message>':
            ["no longer in the sources"],
        '<message><source>For %1</source><translation>Für</translation></message>':
            ["placeholders differ"],
        '<message><source>%L1 files</source><translation>%1 Dateien</translation></message>':
            ["placeholders differ"],
        '<message><source>Blank</source><translation> </translation></message>':
            ["empty translation"],
    }
    wrong = 0
    with tempfile.TemporaryDirectory() as scratch:
        for extra, expected in cases.items():
            path = f"{scratch}/case.ts"
            with open(path, "w", encoding="utf-8") as out:
                out.write(SAMPLE.format(extra=extra))
            found = faults_of(path)
            kinds = [fault.split(":")[0] for fault in found]
            if kinds != expected:
                print(f"case {extra!r}: expected {expected}, found {found}")
                wrong += 1
    return wrong == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate")
    parser.add_argument("--sources", nargs="+", default=[])
    parser.add_argument("--ts", nargs="+", default=[])
    parser.add_argument("--self-test", action="store_true")
    arguments = parser.parse_args()
    if arguments.self_test:
        return 0 if self_test() else 1
    return 0 if check(arguments.lupdate, arguments.sources, arguments.ts) else 1


if __name__ == "__main__":
    sys.exit(main())

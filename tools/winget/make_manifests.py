#!/usr/bin/env python3
"""Writes the Windows package manager's manifests (version, installer, default locale; manifest
version 1.10.0) for a release of brixelle-setup.exe, and checks them against the schemas.

Usage: make_manifests.py --facts JSON --installer EXE --url URL --out DIR
       make_manifests.py --check DIR        validates manifests written earlier
       make_manifests.py --facts JSON --self-test
                                            shows that a broken manifest is refused
The facts (version, display name, publisher, uninstall key) come from the build, which gives the
program the same ones for the Apps & features entry that it writes.
"""
import argparse
import hashlib
import json
import pathlib
import sys
import tempfile

import jsonschema
import yaml

HERE = pathlib.Path(__file__).resolve().parent
MANIFEST_VERSION = "1.10.0"
IDENTIFIER = "Vantorix.Brixelle"

# The setup's exit codes (see docs/deployment.md) and what the package manager makes of them.
RETURN_CODES = [
    (1, "invalidParameter"),
    (2, "invalidParameter"),  # the licence was not accepted on the command line
    (3, "packageInUse"),  # 3ds Max is running
    (4, "missingDependency"),  # no 3ds Max on the machine
    (5, "custom"),  # something failed; the log says what
    (6, "cancelledByUser"),
    (7, "installInProgress"),  # another setup is running
]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest().upper()


def manifests(facts, installer, url):
    version = facts["version"]
    common = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}
    return {
        f"{IDENTIFIER}.yaml": {
            **common,
            "DefaultLocale": "en-US",
            "ManifestType": "version",
            "ManifestVersion": MANIFEST_VERSION,
        },
        f"{IDENTIFIER}.installer.yaml": {
            **common,
            "InstallerType": "exe",
            "Scope": "machine",
            "ElevationRequirement": "elevatesSelf",
            "InstallModes": ["interactive", "silent", "silentWithProgress"],
            "InstallerSwitches": {
                "Silent": "--install --accept-licence --all-versions --quiet",
                "SilentWithProgress": "--install --accept-licence --all-versions",
                "InstallLocation": '--library "<INSTALLPATH>"',
                "Log": '--log "<LOGPATH>"',
            },
            "ExpectedReturnCodes": [
                {"InstallerReturnCode": code, "ReturnResponse": response}
                for code, response in RETURN_CODES
            ],
            "UpgradeBehavior": "install",
            "AppsAndFeaturesEntries": [{
                "DisplayName": facts["displayName"],
                "Publisher": facts["publisher"],
                "DisplayVersion": version,
                "ProductCode": facts["uninstallKey"],
                "InstallerType": "exe",
            }],
            "Installers": [{
                "Architecture": "x64",
                "InstallerUrl": url,
                "InstallerSha256": sha256(installer),
            }],
            "ManifestType": "installer",
            "ManifestVersion": MANIFEST_VERSION,
        },
        f"{IDENTIFIER}.locale.en-US.yaml": {
            **common,
            "PackageLocale": "en-US",
            "Publisher": facts["publisher"],
            "PackageName": facts["displayName"],
            "License": "Proprietary",
            "ShortDescription": "Installs the Brixelle plug-in into the 3ds Max versions on the "
                                "machine, with its library.",
            "ManifestType": "defaultLocale",
            "ManifestVersion": MANIFEST_VERSION,
        },
    }


def schema(kind):
    return json.loads((HERE / "schemas" / f"manifest.{kind}.{MANIFEST_VERSION}.json").read_text())


def check(directory):
    """Every manifest in the directory against its schema; the problems, one line each."""
    problems = []
    found = sorted(pathlib.Path(directory).glob("*.yaml"))
    kinds = set()
    for path in found:
        document = yaml.safe_load(path.read_text(encoding="utf-8"))
        kind = document.get("ManifestType") if isinstance(document, dict) else None
        if kind not in ("version", "installer", "defaultLocale"):
            problems.append(f"{path.name}: no known ManifestType")
            continue
        kinds.add(kind)
        validator = jsonschema.Draft7Validator(schema(kind))
        for error in validator.iter_errors(document):
            where = "/".join(str(p) for p in error.absolute_path) or "(top)"
            problems.append(f"{path.name}: {where}: {error.message}")
    for missing in {"version", "installer", "defaultLocale"} - kinds:
        problems.append(f"no {missing} manifest in {directory}")
    return problems


def write(facts, installer, url, out):
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    for name, document in manifests(facts, installer, url).items():
        header = (f"# yaml-language-server: $schema=https://aka.ms/winget-manifest."
                  f"{document['ManifestType']}.{MANIFEST_VERSION}.schema.json\n")
        (out / name).write_text(header + yaml.safe_dump(document, sort_keys=False,
                                                         allow_unicode=True), encoding="utf-8")


# Each change must make the manifests fail their schemas.
BREAKS = {
    "no installers": lambda m: m[f"{IDENTIFIER}.installer.yaml"].pop("Installers"),
    "an unknown return response":
        lambda m: m[f"{IDENTIFIER}.installer.yaml"]["ExpectedReturnCodes"][0].update(
            ReturnResponse="tryAgainLater"),
    "a short hash": lambda m: m[f"{IDENTIFIER}.installer.yaml"]["Installers"][0].update(
        InstallerSha256="ABCD"),
    "no licence": lambda m: m[f"{IDENTIFIER}.locale.en-US.yaml"].pop("License"),
    "another manifest version": lambda m: m[f"{IDENTIFIER}.yaml"].update(ManifestVersion="1.x"),
}


def self_test(facts):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        installer = pathlib.Path(scratch) / "setup.exe"
        installer.write_bytes(b"MZ" + bytes(100))
        url = "https://download.example/brixelle-setup.exe"
        for name, damage in [("whole", None)] + list(BREAKS.items()):
            out = pathlib.Path(scratch) / name.replace(" ", "-")
            documents = manifests(facts, installer, url)
            if damage:
                damage(documents)
            out.mkdir()
            for file, document in documents.items():
                (out / file).write_text(yaml.safe_dump(document), encoding="utf-8")
            problems = check(out)
            if bool(problems) != bool(damage):
                failures.append(f"{name}: {problems or 'accepted'}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f"Whole manifests validate; {len(BREAKS)} broken ones are refused")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--facts")
    parser.add_argument("--installer")
    parser.add_argument("--url")
    parser.add_argument("--out")
    parser.add_argument("--check")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    facts = json.loads(pathlib.Path(args.facts).read_text()) if args.facts else None
    if args.self_test:
        return self_test(facts)
    if not args.check:
        if not (facts and args.installer and args.url and args.out):
            parser.error("--facts, --installer, --url and --out are needed")
        write(facts, args.installer, args.url, args.out)
    directory = args.check or args.out
    problems = check(directory)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"Package manifests in {directory} validate against the {MANIFEST_VERSION} schemas")


if __name__ == "__main__":
    main()

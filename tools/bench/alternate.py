#!/usr/bin/env python3
"""Times commands in alternation: one round of each first to warm up, then RUNS rounds, each
running every command once in turn with PREPARE (a shell command) before it, so that a machine
that slows down or speeds up meanwhile weighs on every command alike. Writes the times in the
form of hyperfine's export (results: command, times), which bench-common.sh's summary reads.

Usage: alternate.py --runs N [--prepare CMD] --json FILE NAME=COMMAND...
"""
import argparse
import json
import shlex
import subprocess
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--prepare", default="")
    parser.add_argument("--json", required=True)
    parser.add_argument("commands", nargs="+")
    arguments = parser.parse_args()
    named = [command.split("=", 1) for command in arguments.commands]
    times = {name: [] for name, _ in named}
    for round_ in range(arguments.runs + 1):
        for name, command in named:
            if arguments.prepare:
                subprocess.run(arguments.prepare, shell=True, check=True)
            start = time.perf_counter()
            subprocess.run(shlex.split(command), check=True, stdout=subprocess.DEVNULL)
            took = time.perf_counter() - start
            if round_ > 0:
                times[name].append(took)
    with open(arguments.json, "w") as out:
        json.dump({"results": [{"command": name, "times": times[name]} for name, _ in named]},
                  out)


if __name__ == "__main__":
    main()

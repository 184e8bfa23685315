#!/usr/bin/env python3
"""Runs clang-tidy (the repository's .clang-tidy) over every unit of the `tidy`
preset's compile database: the product (the service units in the batches the
build compiles them in), the stand-in, the host program, the tests and the
benchmarks. Fails on any finding.

A unit is checked again only when it could have changed: scripts/tidy_clean.txt
holds one digest per unit found clean, taken over the unit as the compiler sees
it (preprocessed with its comments, so NOLINT marks count, and with the
checkout's own path taken out), the .clang-tidy file and the clang-tidy
version. The lines of system headers are left out, and so is the host CPU the
version names, so that a digest holds on another machine whose libraries
differ in a point release; findings are reported in the project's own lines.
`--update` also rewrites the file, with every unit's digest, when all are
clean; commit it with the change it was made for.

Usage: scripts/tidy.py BUILD_DIR [--update] [--jobs N]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLEAN_LIST = os.path.join(SOURCE_DIR, "scripts", "tidy_clean.txt")
CHECKED = re.compile(
    r"^" + re.escape(SOURCE_DIR) +
    r"/(entry|foundation|binding|platform|host|tests|bench|build/[^/]+/generated"
    r"|build/[^/]+/CMakeFiles/diag_plugin_objects\.dir/Unity)/")


# A line marker of the preprocessed text: `# LINE "FILE" FLAGS`, flag 3 for a
# system header.
MARKER = re.compile(rb'^# [0-9]+ "[^"]*"((?: [0-9])*)\r?$')


def own_lines(text):
    """The lines of a preprocessed unit that come from outside system headers."""
    kept = []
    in_system_header = False
    for line in text.splitlines(keepends=True):
        marker = MARKER.match(line)
        if marker:
            in_system_header = b"3" in marker.group(1).split()
        if not in_system_header:
            kept.append(line)
    return b"".join(kept)


def preprocessed(entry):
    """The unit as the compiler sees it, comments kept, system headers and the
    checkout's path out."""
    words = shlex.split(entry["command"])
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word == "-o":
            skip = True
            continue
        if word == "-c":
            continue
        kept.append(word)
    kept += ["-E", "-C"]
    text = subprocess.run(kept, cwd=entry["directory"], check=True,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    return own_lines(text).replace(SOURCE_DIR.encode(), b"@SOURCE@")


def digest(entry, common):
    return hashlib.sha256(common + preprocessed(entry)).hexdigest()


def unit_name(entry):
    return os.path.relpath(entry["file"], SOURCE_DIR)


def tidy(build_dir, entry):
    result = subprocess.run(["clang-tidy", "-p", build_dir, "--quiet", entry["file"]],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--update", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    options = parser.parse_args()
    build_dir = os.path.abspath(options.build_dir)

    with open(os.path.join(build_dir, "compile_commands.json")) as database:
        entries = [e for e in json.load(database) if CHECKED.match(e["file"])]
    # The version text names the machine's CPU too; only the version counts.
    version = b"".join(line for line in subprocess.run(
        ["clang-tidy", "--version"], check=True, stdout=subprocess.PIPE).stdout.splitlines(True)
        if b"Host CPU" not in line)
    with open(os.path.join(SOURCE_DIR, ".clang-tidy"), "rb") as config:
        common = version + config.read()

    clean = set()
    if os.path.exists(CLEAN_LIST):
        with open(CLEAN_LIST) as listed:
            clean = {line.split()[0] for line in listed if line.strip()}

    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        digests = list(pool.map(lambda e: digest(e, common), entries))
        to_check = [(e, d) for e, d in zip(entries, digests) if d not in clean]
        print(f"tidy: {len(entries)} units, {len(entries) - len(to_check)} unchanged since "
              f"found clean, {len(to_check)} to check", flush=True)
        results = list(pool.map(lambda item: tidy(build_dir, item[0]), to_check))

    failed = 0
    for (entry, _), (code, output) in zip(to_check, results):
        if code != 0:
            failed += 1
            print(f"tidy: {unit_name(entry)}", flush=True)
            print(output, flush=True)
    if failed:
        print(f"tidy: findings in {failed} unit(s)", file=sys.stderr)
        return 1
    if options.update:
        with open(CLEAN_LIST, "w") as listed:
            for entry, value in sorted(zip(entries, digests), key=lambda item: unit_name(item[0])):
                listed.write(f"{value} {unit_name(entry)}\n")
        print(f"tidy: {CLEAN_LIST} rewritten")
    print("tidy: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())

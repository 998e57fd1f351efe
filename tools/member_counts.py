#!/usr/bin/env python3
"""Member functions per game class, as the compiler sees them.

    tools/member_counts.py [--over N] [--top N] [CLASS ...]

Compiles one file that includes every header under Classes/ with clang's AST dump and counts,
for each class or struct defined in a game header, the member functions it declares itself:
methods, constructors, destructors, operators and member templates, the ones a macro writes
included; those the compiler makes on its own and those declared `= delete` are not counted.
Inherited members count for the class that declares them.

Prints "count class header", largest first. --over N prints only classes above N and exits 1
when there is one (a check to run by hand, not a test); --top N prints the N largest; naming
classes prints only those.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLASSES = os.path.join(ROOT, "Classes")
FUNCTION_NODES = ("CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl",
                  "FunctionTemplateDecl")
LOCATION = re.compile(r"((?:/|\./)[^\s<>,:']+|<built-in>|<scratch space>):\d+:\d+")
NODE = re.compile(r"^([| `-]*)([A-Za-z]+)")


def headers():
    found = []
    for folder, _, files in os.walk(CLASSES):
        found += [os.path.join(folder, f) for f in files if f.endswith(".h")]
    return sorted(found)


def ast_lines():
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as unit:
        for h in headers():
            unit.write('#include "%s"\n' % h)
        name = unit.name
    command = ["clang++", "-std=c++20", "-fsyntax-only", "-fno-color-diagnostics", "-I" + ROOT, "-I" + CLASSES,
               "-isystem", "/usr/include/SDL2", "-Xclang", "-ast-dump", name]
    try:
        with subprocess.Popen(command, stdout=subprocess.PIPE, text=True, errors="replace") as clang:
            for line in clang.stdout:
                yield line
        if clang.returncode != 0:
            sys.exit("member_counts: clang++ could not read the headers (exit %d)" % clang.returncode)
    finally:
        os.unlink(name)


def count():
    counts = {}  # qualified name -> [count, header]
    stack = []   # (depth, kind, name): enclosing namespaces and records
    current_file = ""
    for line in ast_lines():
        m = NODE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        kind = m.group(2)
        locations = LOCATION.findall(line)
        own_file = locations[0] if locations else current_file
        if locations:
            current_file = locations[-1]
        while stack and stack[-1][0] >= depth:
            stack.pop()
        if kind == "CXXRecordDecl" and " definition" in line and " implicit " not in line:
            words = line.split(" definition")[0].split()
            name = words[-1] if words[-2] in ("class", "struct", "union") else None
            inside = os.path.abspath(own_file).startswith(CLASSES + os.sep)
            if name:
                qualified = "::".join([s[2] for s in stack if s[2]] + [name])
                stack.append((depth, "record", qualified if inside else None))
                if inside:
                    counts.setdefault(qualified, [0, os.path.relpath(os.path.abspath(own_file), ROOT)])
            continue
        if kind == "NamespaceDecl":
            words = line.split()
            stack.append((depth, "namespace", words[-1] if not words[-1].startswith("col:") else ""))
            continue
        if kind in FUNCTION_NODES and stack and stack[-1][1] == "record" and stack[-1][2] and stack[-1][0] == depth - 1:
            if " implicit " in line or line.rstrip().endswith(" delete"):
                continue
            counts[stack[-1][2]][0] += 1
        if kind in ("ClassTemplateDecl", "LinkageSpecDecl"):
            stack.append((depth, "other", ""))
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--over", type=int)
    parser.add_argument("--top", type=int)
    parser.add_argument("classes", nargs="*")
    args = parser.parse_args()
    rows = sorted(((n, name, h) for name, (n, h) in count().items()), key=lambda r: (-r[0], r[1]))
    if args.classes:
        rows = [r for r in rows if r[1] in args.classes]
    if args.over is not None:
        rows = [r for r in rows if r[0] > args.over]
    if args.top:
        rows = rows[: args.top]
    for n, name, h in rows:
        print("%4d %s %s" % (n, name, h))
    return 1 if args.over is not None and rows else 0


if __name__ == "__main__":
    sys.exit(main())

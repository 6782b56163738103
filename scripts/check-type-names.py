#!/usr/bin/env python3
"""Fails when two source files define a class, struct, union or enum of one qualified name.

Two such types in one program are one type to the linker: it keeps one copy of their inline
members (destructors included) and the other class's objects are handled with the wrong layout.
Types in anonymous namespaces, nested types and template specialisations are not counted.

Usage: check-type-names.py [ROOT]   (default: the repository; files from `git ls-files`, or every
.h/.cpp under engine/ game/ app/ tests/ bench/ when ROOT is not a git checkout)
"""
import os
import re
import subprocess
import sys

KEYWORDS = {"class", "struct", "union", "enum"}
TOKEN = re.compile(r"[A-Za-z_]\w*|::|[{}();<>\[\]=,:]|\S")


def strip(text):
    """Source text without comments, string/char literals and preprocessor lines."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # a directive, with its continuation lines
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    i += 1
                i += 1
            continue
        if c == "\n":
            line_start = True
            out.append(c)
            i += 1
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            out.append(" ")
            continue
        m = re.match(r'R"([^(\s]*)\(', text[i:i + 20])
        if m:
            end = text.find(")" + m.group(1) + '"', i)
            i = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""')
            continue
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            out.append('""')
            continue
        out.append(c)
        i += 1
    return "".join(out)


def skip_template_header(toks):
    """Drops a leading `template <...>` (balanced) from a statement's tokens."""
    while toks and toks[0] == "template" and len(toks) > 1 and toks[1] == "<":
        depth, k = 0, 1
        while k < len(toks):
            if toks[k] == "<":
                depth += 1
            elif toks[k] == ">":
                depth -= 1
                if depth == 0:
                    break
            k += 1
        toks = toks[k + 1:]
    return toks


def classify(stmt):
    """What an opening brace opens: ('ns', name|None), ('type', name|None) or ('other', None)."""
    toks = [t for t in stmt if t not in ("inline", "export")]
    if toks and toks[0] == "namespace":
        name = "".join(t for t in toks[1:] if t != "[" and t != "]")
        return ("ns", name or None)
    if toks and toks[0] == "extern" and len(toks) <= 2:
        return ("ns", "")  # extern "C" { ... }: transparent
    specialised = toks[:2] == ["template", "<"] and len(toks) > 2 and toks[2] == ">"
    toks = skip_template_header(toks)
    if not toks or toks[0] not in KEYWORDS or "(" in toks or "=" in toks:
        return ("other", None)
    k = 1
    if toks[0] == "enum" and k < len(toks) and toks[k] in ("class", "struct"):
        k += 1
    # attributes and alignas(...) are rare here; the name is the first identifier
    while k < len(toks) and toks[k] in ("[", "]", "alignas"):
        k += 1
    if k >= len(toks) or not re.match(r"[A-Za-z_]", toks[k]) or toks[k] in ("final",):
        return ("type", None)  # anonymous
    name = toks[k]
    if specialised or (k + 1 < len(toks) and toks[k + 1] == "<"):
        return ("type", None)
    if k + 1 < len(toks) and toks[k + 1] == "::":
        return ("type", None)  # out-of-line definition of a nested type
    return ("type", name)


def types_in(text):
    """Qualified names of the types a file defines at namespace scope."""
    found = []
    stack = []  # entries: ('ns', name) / ('type', name) / ('other', None)
    stmt = []
    for tok in TOKEN.findall(strip(text)):
        if tok == "{":
            kind, name = classify(stmt)
            if kind == "type" and name and all(k == "ns" and n is not None for k, n in stack):
                qual = "::".join(n for _, n in stack if n)
                found.append((qual + "::" if qual else "") + name)
            stack.append((kind, name))
            stmt = []
        elif tok == "}":
            if stack:
                stack.pop()
            stmt = []
        elif tok == ";":
            stmt = []
        else:
            stmt.append(tok)
    return found


def scope_of(path):
    """Files that end up in one program together share a scope; 'lib' is in every program."""
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2 and parts[1] != "support":
        return "/".join(parts[:3])
    if parts[0] == "bench":
        return path
    return "lib"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    os.chdir(root)
    try:
        files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], check=True, capture_output=True,
                               text=True).stdout.split()
    except (subprocess.CalledProcessError, FileNotFoundError):
        files = []
    if not files:
        files = [os.path.join(d, f)[2:] for d in ("./engine", "./game", "./app", "./tests", "./bench")
                 for d, _, fs in os.walk(d) for f in fs if f.endswith((".h", ".cpp"))]
    seen = {}  # (scope, name) -> file
    clashes = []
    # program-wide files first, so a test's type is compared with every library type
    for path in sorted(files, key=lambda p: (scope_of(p) != "lib", p)):
        with open(path, encoding="utf-8", errors="replace") as f:
            names = set(types_in(f.read()))
        scope = scope_of(path)
        for name in sorted(names):
            for s in {scope, "lib"}:
                other = seen.get((s, name))
                if other and other != path:
                    clashes.append(f"{name}: defined in {other} and in {path}")
            seen.setdefault((scope, name), path)
    if clashes:
        print("Types defined twice under one name (the linker would merge them):")
        print("\n".join(sorted(set(clashes))))
        print("Rename one, or put the folder in its own namespace (game::content, game::data ...).")
        return 1
    print(f"type names: ok ({len(seen)} types in {len(files)} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks every #include of the source tree against the dependencies its CMakeLists declare.

    python3 scripts/check-includes.py [root]

- No include has ".." in its path.
- A layer's header ("<layer>/<Header>.h", or a bare "Header.h" beside the including file) is
  included only by files of that layer, of a layer whose davururi_layer(... USES ...) names it,
  or of a target whose target_link_libraries names it. A layer reached only through another
  one does not count: the build lets it through, but it is a dependency nobody declared. A
  link to a helper library of the tree that is not a layer (tests/e2e's) counts as that
  library's own public links.
- A quoted include that is not a layer's header is a file beside the including one; a file
  outside every layer (an entry point's own header, a test folder's) is checked as part of
  each target that compiles it.
Headers in angle brackets are the system's, unless their first folder is a layer's name.

The layers and targets are read from every CMakeLists.txt under the root, every branch of
their if()s included, so the check follows the CMakeLists as they change. Prints each wrong
include as "file:line: why" and exits with status 1 if there is any.
"""

import glob
import os
import re
import sys

# The wrong includes planted on purpose, for the tests that the build and this check refuse them.
PLANTED = os.path.join("tests", "layers")
SOURCE_SUFFIXES = (".cpp", ".h")
COMMAND = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\s*\(")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]*)[>"]')


def cmake_commands(text):
    """The commands of a CMake file as (name, [(argument, quoted)]), comments left out."""
    commands, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == "#":
            i = text.find("\n", i)
            i = n if i < 0 else i
            continue
        m = COMMAND.match(text, i)
        if not m:
            i += 1
            continue
        name = m.group(0).rstrip("( \t\n").lower()
        i, depth, arguments = m.end(), 0, []
        while i < n:
            c = text[i]
            if c.isspace():
                i += 1
            elif c == "#":
                i = text.find("\n", i)
                i = n if i < 0 else i
            elif c == '"':
                end = i + 1
                while end < n and text[end] != '"':
                    end += 2 if text[end] == "\\" else 1
                arguments.append((text[i + 1 : end], True))
                i = end + 1
            elif c == "(":
                depth += 1
                i += 1
            elif c == ")":
                i += 1
                if depth == 0:
                    break
                depth -= 1
            else:
                end = i
                while end < n and not text[end].isspace() and text[end] not in '()"#':
                    end += 1
                arguments.append((text[i:end], False))
                i = end
        commands.append((name, arguments))
    return commands


class Tree:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.layers = {}  # name: {"dir", "uses", "entry_points", "file"}
        self.targets = {}  # name: {"sources", "links": [(library, public)], "file"}

    def relative(self, path):
        return os.path.relpath(path, self.root)

    def walk(self, suffixes):
        """The files under the root, build trees, hidden folders, npm's packages and the
        planted includes left out."""
        for folder, subfolders, files in os.walk(self.root):
            if "CMakeCache.txt" in files or self.relative(folder) == PLANTED:
                subfolders[:] = []
                continue
            subfolders[:] = sorted(
                s for s in subfolders if not s.startswith(".") and s != "node_modules"
            )
            for name in sorted(files):
                if name.endswith(suffixes):
                    yield os.path.join(folder, name)

    def read_cmake(self, path):
        folder = os.path.dirname(path)
        variables = {
            "CMAKE_CURRENT_SOURCE_DIR": folder,
            "CMAKE_SOURCE_DIR": self.root,
            "PROJECT_SOURCE_DIR": self.root,
        }
        with open(path, encoding="utf-8") as f:
            self.run(cmake_commands(f.read()), variables, folder, path)

    def run(self, commands, variables, folder, path):
        def expand(argument):
            text, quoted = argument
            previous = None
            while previous != text:
                previous = text
                text = re.sub(
                    r"\$\{([A-Za-z0-9_]+)\}", lambda m: variables.get(m.group(1), ""), text
                )
            return [text] if quoted else [v for v in text.split(";") if v]

        def in_folder(file):
            return os.path.normpath(os.path.join(folder, file))

        i = 0
        while i < len(commands):
            name, raw = commands[i]
            i += 1
            if name == "foreach":
                depth, body = 1, []
                while i < len(commands) and depth:
                    depth += {"foreach": 1, "endforeach": -1}.get(commands[i][0], 0)
                    if depth:
                        body.append(commands[i])
                    i += 1
                values = [v for a in raw for v in expand(a)]
                if len(values) > 1 and values[1] == "IN":
                    items = values[3:] if values[2] == "ITEMS" else []
                    if values[2] == "LISTS":
                        named = [variables.get(list_name, "") for list_name in values[3:]]
                        items = [v for value in named for v in value.split(";") if v]
                    values = [values[0]] + items
                for value in values[1:]:
                    variables[values[0]] = value
                    self.run(body, variables, folder, path)
                continue
            args = [v for a in raw for v in expand(a)]
            if not args:
                continue
            if name == "set":
                variables[args[0]] = ";".join(a for a in args[1:] if a != "PARENT_SCOPE")
            elif name == "file" and args[0] in ("GLOB", "GLOB_RECURSE"):
                patterns = [a for a in args[2:] if a not in ("CONFIGURE_DEPENDS",)]
                found = []
                for pattern in patterns:
                    recursive = args[0] == "GLOB_RECURSE"
                    found += sorted(glob.glob(in_folder(pattern), recursive=recursive))
                variables[args[1]] = ";".join(found)
            elif name == "list" and args[0] in ("APPEND", "REMOVE_ITEM"):
                items = [v for v in variables.get(args[1], "").split(";") if v]
                if args[0] == "APPEND":
                    items += args[2:]
                else:
                    items = [v for v in items if v not in args[2:]]
                variables[args[1]] = ";".join(items)
            elif name == "get_filename_component" and len(args) >= 3:
                part = {
                    "NAME": os.path.basename(args[1]),
                    "NAME_WE": os.path.basename(args[1]).split(".")[0],
                    "DIRECTORY": os.path.dirname(args[1]),
                }
                variables[args[0]] = part.get(args[2], "")
            elif name == "davururi_layer":
                lists, key = {"USES": [], "ENTRY_POINTS": []}, None
                for a in args[1:]:
                    if a in lists:
                        key = a
                    elif key:
                        lists[key].append(a)
                self.layers[args[0]] = {
                    "dir": folder,
                    "uses": lists["USES"],
                    "entry_points": {in_folder(e) for e in lists["ENTRY_POINTS"]},
                    "file": path,
                }
            elif name in ("add_executable", "add_library"):
                if "IMPORTED" in args or "ALIAS" in args:
                    continue
                keywords = {"STATIC", "SHARED", "MODULE", "OBJECT", "INTERFACE"}
                keywords |= {"WIN32", "EXCLUDE_FROM_ALL"}
                sources = [in_folder(a) for a in args[1:] if a not in keywords and "$<" not in a]
                self.targets[args[0]] = {"sources": sources, "links": [], "file": path}
            elif name == "target_link_libraries" and args[0] in self.targets:
                public = True
                for a in args[1:]:
                    if a in ("PRIVATE", "PUBLIC", "INTERFACE"):
                        public = a != "PRIVATE"
                    else:
                        self.targets[args[0]]["links"].append((a, public))

    def allowed(self, target):
        """The layers a target's files may include, and the file that declares them."""
        if target in self.layers:
            layer = self.layers[target]
            return {target, *layer["uses"]}, self.relative(layer["file"])
        names, seen = set(), set()
        pending = [library for library, _ in self.targets[target]["links"]]
        while pending:
            library = pending.pop()
            if library in seen:
                continue
            seen.add(library)
            if library in self.layers:
                names.add(library)
            elif library in self.targets:
                pending += [l for l, public in self.targets[library]["links"] if public]
        return names, self.relative(self.targets[target]["file"])

    def layer_of(self, path):
        for name, layer in self.layers.items():
            if os.path.dirname(path) == layer["dir"] and path not in layer["entry_points"]:
                return name
        return None

    def compiled_by(self):
        """(file, target) for each file and each target that compiles it: a layer compiles its
        folder's files but its entry points, any other target its own sources."""
        pairs = []
        for path in self.walk(SOURCE_SUFFIXES):
            layer = self.layer_of(path)
            if layer:
                pairs.append((path, layer))
        planted = os.path.join(self.root, PLANTED) + os.sep
        for name, target in self.targets.items():
            if name not in self.layers:
                pairs += [(s, name) for s in target["sources"] if not s.startswith(planted)]
        return pairs


def includes(path):
    """(line number, "<" or '"', header) for each #include of a file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def unknown_uses(tree):
    for name, layer in sorted(tree.layers.items()):
        for used in layer["uses"]:
            if used not in tree.layers:
                yield f"{tree.relative(layer['file'])}: layer {name} uses {used}, which is no layer"


def dotted_paths(tree):
    for path in tree.walk(SOURCE_SUFFIXES):
        for number, _, header in includes(path):
            if ".." in header.split("/"):
                yield f'{tree.relative(path)}:{number}: ".." in #include {header}'


def undeclared_includes(tree, checked):
    """Each include of a layer that the including file's target does not name; a header outside
    every layer is followed and checked as part of the same target."""
    pending = tree.compiled_by()
    while pending:
        path, target = pending.pop()
        if (path, target) in checked or not os.path.isfile(path):
            continue
        checked.add((path, target))
        allowed, declared = tree.allowed(target)
        for number, bracket, header in includes(path):
            if ".." in header.split("/"):
                continue
            where = f"{tree.relative(path)}:{number}: #include {header}"
            first = header.split("/")[0] if "/" in header else None
            if first in tree.layers:
                found = os.path.join(tree.layers[first]["dir"], header[len(first) + 1 :])
                if not os.path.isfile(found):
                    yield f"{where}: layer {first} has no such header"
                    continue
            elif bracket == '"':
                found = os.path.normpath(os.path.join(os.path.dirname(path), header))
                if not os.path.isfile(found):
                    yield f"{where}: neither a layer's header nor a file beside this one"
                    continue
            else:
                continue  # the system's
            layer = tree.layer_of(found)
            if layer is None:
                pending.append((found, target))
            elif layer not in allowed:
                if target in tree.layers:
                    verb = f"layer {target} does not use"
                else:
                    verb = f"target {target} does not link"
                yield f"{where}: {verb} {layer} ({declared})"


def main():
    tree = Tree(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    for path in tree.walk(("CMakeLists.txt",)):
        tree.read_cmake(path)
    checked = set()
    faults = sorted(
        {*unknown_uses(tree), *dotted_paths(tree), *undeclared_includes(tree, checked)}
    )
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} includes that the declared layers do not allow")
        return 1
    files = len({path for path, _ in checked})
    print(f"includes: {files} files include only what their layers and targets declare")
    return 0


if __name__ == "__main__":
    sys.exit(main())

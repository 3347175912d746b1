#!/usr/bin/env python3
"""The layering test: every #include "FOLDER/file.h" of the project's C++ files names a folder
that the including file's CMake target links, and no two targets link each other in a circle.

    dependencies_test.py SOURCE_DIR BUILD_DIR TARGET_MAP [ARCHITECTURE_MD]
    dependencies_test.py --table SOURCE_DIR BUILD_DIR TARGET_MAP

The arrows are the build's own, stated once in the CMakeLists: each folder's
sl_folder_library(NAME DEPS...) line, the print helpers' target_link_libraries, the test
targets' links. TARGET_MAP (written by cmake/architecture.cmake) holds every target's sources
and links as CMake read them, so a new folder with its sl_folder_library line is checked
without a change here.

- A file belongs to the target that compiles it; a header to the target of the .cpp of the same
  name beside it, else to the one library of its folder. A file no target of this build compiles
  (a fuzzer or benchmark in a build without them) is held to its folder's library, or left
  unchecked when the folder has none.
- A target may include the folders of its own sources and of the targets it links, and through
  those the folders they link PUBLIC (a PRIVATE link stays with the target that makes it).
- Test support (a library marked SL_TEST_SUPPORT: src/testing's sl_testing, on platform alone):
  its .cpp files, and the headers that belong to them, are held to its links like any folder's.
  Its header-only files (test data, fixtures, the program run) may use any product folder: they
  take the place of the file that includes them, so an include of one counts as the includes it
  makes, checked against the includer's target. Only a target that links GoogleTest may link
  test support. tests/ holds scripts that run the built programs, and no C++.
- Front ends (libraries marked SL_FRONT_END by sl_front_end: the screens and the commands) are
  two front ends over one core: neither links the other, directly or through another library,
  so neither can include the other's headers either. Only a program may link both.
- A library with SL_LIMITED_FOLDERS (sl_uses_only) may include of those folders only the files
  SL_ALLOWED_FILES names, though it links their library.
- ARCHITECTURE_MD (docs/ARCHITECTURE.md) shows the same list in its section "Which library may
  use which": one row for each library and each of the shipped programs, with its folders, what
  it links and its rule. A row that differs from the build, and a library of the build without
  a row, fail. --table prints the rows as the build has them.
"""

import json
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")
CXX = (".h", ".hpp", ".cpp", ".cc")
HEADERS = (".h", ".hpp")


def norm(path):
    return os.path.normpath(path)


class Layers:
    def __init__(self, root, build, targets):
        self.root = os.path.abspath(root)
        self.build = os.path.abspath(build)
        self.targets = targets
        self.problems = []
        self.notes = []
        for t in targets.values():
            t["files"] = {norm(os.path.join(t["dir"], s)) for s in t["sources"] if not s.startswith("$<")}
            t["folders"] = {os.path.dirname(f) for f in t["files"] if self.inside(f)}
            t["direct"], t["exported"] = [], []
            for entry in t["links"]:
                if entry in targets:
                    t["direct"].append(entry)
            for entry in t["interface"]:
                if entry in targets:  # a $<LINK_ONLY:...> entry is a PRIVATE link: not passed on
                    t["exported"].append(entry)
        self.compiled_by = {}
        for name, t in targets.items():
            for f in t["files"]:
                self.compiled_by.setdefault(f, []).append(name)
        self.libraries = {}
        for name, t in targets.items():
            if t["type"] != "EXECUTABLE":
                for folder in t["folders"]:
                    self.libraries.setdefault(folder, []).append(name)
        self.usable = {name: self.usable_folders(name) for name in targets}

    def inside(self, path):
        return path.startswith(self.root + os.sep)

    def rel(self, path):
        return os.path.relpath(path, self.root)

    def exported_folders(self, name, seen):
        if name in seen:
            return set()
        seen.add(name)
        t = self.targets[name]
        folders = set(t["folders"])
        for other in t["exported"]:
            folders |= self.exported_folders(other, seen)
        return folders

    def usable_folders(self, name):
        t = self.targets[name]
        folders = set(t["folders"])
        for other in t["direct"]:
            folders |= self.exported_folders(other, set())
        return folders

    def links_google_test(self, name):
        return any(entry.startswith("GTest::") for entry in self.targets[name]["links"])

    def folder_library(self, folder):
        names = self.libraries.get(folder, [])
        return names[0] if len(names) == 1 else None

    def owners(self, path):
        """The targets a file is held to; 'transparent' for a header-only test support file."""
        if path in self.compiled_by:
            return self.compiled_by[path]
        stem, ext = os.path.splitext(path)
        if ext in HEADERS:
            for source_ext in (".cpp", ".cc"):
                if stem + source_ext in self.compiled_by:
                    return self.compiled_by[stem + source_ext]
        library = self.folder_library(os.path.dirname(path))
        if library is None:
            return []
        if ext in HEADERS and self.targets[library]["test_support"]:
            return "transparent"
        return [library]

    def resolve(self, include, including):
        """The included file and the folder it counts for, or (None, None)."""
        for base in (os.path.join(self.root, "src"), os.path.dirname(including)):
            candidate = norm(os.path.join(base, include))
            if os.path.isfile(candidate):
                return candidate, os.path.dirname(candidate)
        generated = norm(os.path.join(self.build, "generated", include))
        if os.path.isfile(generated):  # platform/build_info.h: counts for the folder it names
            return generated, norm(os.path.join(self.root, "src", os.path.dirname(include)))
        return None, None

    def check_file(self, path, target, chain, seen):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for include in INCLUDE.findall(text):
            found, folder = self.resolve(include, path)
            where = " -> ".join(chain + [f'"{include}"'])
            if found is None:
                self.problems.append(f'{where}: names no file of src/ or of the build\'s generated headers')
                continue
            if self.inside(found) and self.owners(found) == "transparent":
                if found not in seen:
                    seen.add(found)
                    self.check_file(found, target, chain + [f'"{include}"'], seen)
                continue
            if folder not in self.usable[target]:
                allowed = ", ".join(sorted(self.rel(f) for f in self.usable[target]))
                self.problems.append(f"{where}: {self.rel(folder)} is not linked by {target} (it may include {allowed})")
                continue
            limits = self.targets[target].get("limited_folders", [])
            below_src = os.path.relpath(found, os.path.join(self.root, "src")) if self.inside(found) else include
            if os.path.relpath(folder, os.path.join(self.root, "src")) in limits and below_src not in self.targets[
                    target].get("allowed_files", []):
                allowed = ", ".join(self.targets[target]["allowed_files"])
                self.problems.append(f"{where}: {target} may use of {self.rel(folder)} only {allowed}")

    def check_includes(self):
        files = set()
        for top in ("src", "bench"):
            for dirpath, _, names in os.walk(os.path.join(self.root, top)):
                files |= {norm(os.path.join(dirpath, n)) for n in names if n.endswith(CXX)}
        files |= {f for f in self.compiled_by if self.inside(f) and f.endswith(CXX)}
        checked = 0
        for path in sorted(files):
            owners = self.owners(path)
            if owners == "transparent":
                continue
            if not owners:
                self.notes.append(f"not checked (no target of this build compiles it): {self.rel(path)}")
                continue
            for target in owners:
                self.check_file(path, target, [f"{self.rel(path)} ({target})"], set())
            checked += 1
        return checked

    def check_circles(self):
        state = {}

        def visit(name, path):
            state[name] = "open"
            for other in self.targets[name]["direct"]:
                if state.get(other) == "open":
                    circle = path[path.index(other):] + [other]
                    self.problems.append("the targets link in a circle: " + " -> ".join(circle))
                elif other not in state:
                    visit(other, path + [other])
            state[name] = "done"

        for name in sorted(self.targets):
            if name not in state:
                visit(name, [name])

    def check_test_support(self):
        support = {n for n, t in self.targets.items() if t["test_support"]}
        for name in sorted(self.targets):
            if name in support or self.links_google_test(name):
                continue
            linked = support & self.closure(name)
            if linked:
                self.problems.append(f"{name} links test support ({', '.join(sorted(linked))}) but is no test")

    def check_front_ends(self):
        front_ends = {n for n, t in self.targets.items() if t.get("front_end")}
        for name in sorted(front_ends):
            for other in sorted(front_ends & self.closure(name)):
                self.problems.append(f"{name} links {other}: the two front ends must stand side by side over the core")
        for name in sorted(self.targets):
            t = self.targets[name]
            if t["type"] == "EXECUTABLE" or name in front_ends:
                continue
            linked = front_ends & self.closure(name)
            if linked:
                self.problems.append(f"{name} links the front end {', '.join(sorted(linked))}, which only a program may")

    def closure(self, name, seen=None):
        seen = set() if seen is None else seen
        for other in self.targets[name]["direct"]:
            if other not in seen:
                seen.add(other)
                self.closure(other, seen)
        return seen

    def table_rows(self):
        """The rows of the documented table as the build has them: name -> (folders, links, rule)."""
        rows = {}
        for name in sorted(self.targets):
            t = self.targets[name]
            if t["type"] == "EXECUTABLE" and (self.links_google_test(name) or name not in SHIPPED_PROGRAMS):
                continue
            folders = ", ".join(f"`{self.rel(f)}/`" for f in sorted(t["folders"]))
            links = ", ".join(f"`{other}`" for other in t["direct"])
            rule = []
            if t["type"] == "EXECUTABLE":
                rule.append("program")
            if t.get("front_end"):
                rule.append("front end")
            if t["test_support"]:
                rule.append("test support")
            if t.get("allowed_files"):
                folders_limited = ", ".join(f"`src/{f}/`" for f in t["limited_folders"])
                files = ", ".join(f"`{os.path.basename(f)}`" for f in t["allowed_files"])
                rule.append(f"of {folders_limited} only {files}")
            rows[name] = (folders, links, "; ".join(rule))
        return rows

    def check_documented(self, markdown_path):
        with open(markdown_path, encoding="utf-8") as f:
            text = f.read()
        start = text.find(DOC_SECTION)
        if start < 0:
            self.problems.append(f"{markdown_path} has no section '{DOC_SECTION}'")
            return
        end = text.find("\n## ", start + len(DOC_SECTION))
        section = text[start:end if end >= 0 else len(text)]
        documented = {}
        for line in section.splitlines():
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 4 or not cells[0].startswith("`"):
                continue
            documented[cells[0].strip("`")] = tuple(cells[1:])
        built = self.table_rows()
        for name in sorted(set(built) | set(documented)):
            if name not in documented:
                self.problems.append(f"docs: no row for {name}, which the build has: {row_text(name, built[name])}")
            elif name not in built:
                self.problems.append(f"docs: the row of {name} names no library or program of the build")
            elif normal_row(documented[name]) != normal_row(built[name]):
                self.problems.append(
                    f"docs: the row of {name} differs from the build: {row_text(name, documented[name])} "
                    f"is, as the build has it, {row_text(name, built[name])}")

    def arrows(self):
        lines = []
        for name in sorted(self.targets):
            t = self.targets[name]
            if t["direct"] and (t["type"] != "EXECUTABLE" or not self.links_google_test(name)):
                lines.append(f"  {name} -> {', '.join(t['direct'])}")
        return lines


# The programs the documented table shows: the shipped ones (tests, fuzzers and benchmarks are
# held to the layering but not shown).
SHIPPED_PROGRAMS = ("studyledger", "studyledger-pdf", "studyledger-print")
DOC_SECTION = "## Which library may use which"


def normal_row(row):
    """A row as compared: the links as a set, so that their order in the CMake line is free."""
    folders, links, rule = row
    return folders, frozenset(link.strip() for link in links.split(",") if link.strip()), rule


def row_text(name, row):
    return "| `" + name + "` | " + " | ".join(row) + " |"


def main():
    args = sys.argv[1:]
    table = bool(args) and args[0] == "--table"
    if table:
        args = args[1:]
    if len(args) not in (3, 4) or (table and len(args) != 3):
        sys.exit(__doc__.split("\n\n")[1])
    root, build, target_map = args[:3]
    with open(target_map, encoding="utf-8") as f:
        layers = Layers(root, build, json.load(f))
    if table:
        for name, row in layers.table_rows().items():
            print(row_text(name, row))
        return 0
    checked = layers.check_includes()
    layers.check_circles()
    layers.check_test_support()
    layers.check_front_ends()
    if len(args) == 4:
        layers.check_documented(args[3])
    for note in layers.notes:
        print(note)
    if layers.problems:
        print(f"{len(layers.problems)} include(s), link(s) or documented row(s) against the layering:")
        for problem in layers.problems:
            print("  " + problem)
        return 1
    print(f"{checked} files checked; the arrows (each library and program, and what it links):")
    print("\n".join(layers.arrows()))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The layers held: every file below src/ and tools/ includes only headers of its own library,
of the libraries that library links (and what they link publicly) and of the Qt modules it
links; and the layer table in CONTRIBUTING.md says what the build says. The build does not
hold this by itself, since every library names its headers from src/ and Qt's root include
folder is on every compile line.

What each library links is read from layers.json, which the configure step writes from the
real targets (cmake/KtLayers.cmake). A Qt header belongs to the module whose folder below Qt's
include folder holds it (QtWidgets/QWidget).

Usage: tst_layers.py BUILD_DIR/layers.json [unittest arguments]
"""
import json
import os
import re
import sys
import tempfile
import unittest

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CHECKED_FOLDERS = ("src", "tools")
CHECKED_FILES = (".cpp", ".h")


class Layers:
    """The build's targets as layers.json gives them, and which of them a file belongs to."""

    def __init__(self, data):
        self.root = data["source_dir"]
        self.qt_root = data["qt_include_dir"]
        self.include_dirs = data["include_dirs"]
        self.targets = data["targets"]
        self.qt_modules = sorted(m for m in os.listdir(self.qt_root)
                                 if m.startswith("Qt") and os.path.isdir(os.path.join(self.qt_root, m)))

    @staticmethod
    def load(path):
        with open(path, encoding="utf-8") as f:
            return Layers(json.load(f))

    def is_program(self, name):
        return self.targets[name]["type"] == "EXECUTABLE"

    def holding(self, rel, names):
        """Of NAMES, the target whose folder holds the file most closely."""
        best, depth = None, -1
        for name in names:
            for folder in self.targets[name]["folders"]:
                if rel.startswith(folder + "/") and len(folder) > depth:
                    best, depth = name, len(folder)
        return best

    def owner(self, rel):
        """The library or program whose layers a file of the tree keeps to. A folder is one
        library: a file is the library's that builds it, else the library's built from the
        folder that holds it (a program's main.cpp beside its library, a file of the other
        system); a program's file in a folder of no library is the program's."""
        libraries = [n for n in self.targets if not self.is_program(n)]
        for name in libraries:
            if rel in self.targets[name]["sources"]:
                return name
        built = self.holding(rel, [n for n in libraries if self.targets[n]["sources"]])
        if built:
            return built
        for name in self.targets:
            if rel in self.targets[name]["sources"]:
                return name
        return self.holding(rel, sorted(self.targets, key=self.is_program))

    def resolve(self, rel, delimiter, header):
        """The file of the tree an include names, relative to the top folder, as the compiler
        finds it: a quoted name beside the including file first, then in the include folders."""
        places = [os.path.dirname(rel)] if delimiter == '"' else []
        places += self.include_dirs
        for place in places:
            candidate = os.path.normpath(os.path.join(place, header))
            if os.path.isfile(os.path.join(self.root, candidate)):
                return candidate
        return None

    def qt_module_of(self, header):
        """The Qt modules (Qt6::Widgets) whose folder holds the header; empty for one not Qt's."""
        first, _, rest = header.partition("/")
        if rest:
            return {"Qt6::" + first[2:]} if first in self.qt_modules else set()
        if not header.startswith(("Q", "q")):
            return set()
        return {"Qt6::" + m[2:] for m in self.qt_modules if os.path.isfile(os.path.join(self.qt_root, m, header))}

    def files(self):
        """The .cpp and .h files below src/ and tools/, relative to the top folder."""
        for top in CHECKED_FOLDERS:
            for folder, dirs, names in os.walk(os.path.join(self.root, top)):
                dirs.sort()
                for name in sorted(names):
                    if name.endswith(CHECKED_FILES):
                        yield os.path.relpath(os.path.join(folder, name), self.root)


def check_includes(layers, sources=None):
    """Violations of the layers by the includes of the tree's files, as FILE:LINE: messages.
    SOURCES, if given, is a list of (path, text) checked instead of the files on disk."""
    if sources is None:
        sources = []
        for rel in layers.files():
            with open(os.path.join(layers.root, rel), encoding="utf-8", errors="replace") as f:
                sources.append((rel, f.read()))
    violations = []
    for rel, text in sources:
        owner = layers.owner(rel)
        if owner is None:
            continue   # built by no target of this build (the Windows launcher): see unbuilt()
        seen = {owner, *layers.targets[owner]["layers"]}
        qt = set(layers.targets[owner]["qt"])
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            delimiter, header = match.groups()
            shown = f'"{header}"' if delimiter == '"' else f"<{header}>"
            where = f"{rel}:{number}: {owner} includes {shown}"
            if ".." in header.split("/"):
                violations.append(f"{where}, a path out of its folder; name it from src/")
                continue
            found = layers.resolve(rel, delimiter, header)
            if found:
                other = layers.owner(found)
                if other is None:
                    violations.append(f"{where}, which is in no library of the build")
                elif other not in seen:
                    violations.append(f"{where}, which is in {other}, not linked")
                continue
            if delimiter == '"':
                violations.append(f"{where}, which is nowhere in the tree")
                continue
            modules = layers.qt_module_of(header)
            if modules and not modules & qt:
                violations.append(f"{where}, which is in {', '.join(sorted(modules))}, not linked")
    return violations


def unbuilt(layers):
    """The files below src/ and tools/ that no target of this build is made from or stands for."""
    return [rel for rel in layers.files() if layers.owner(rel) is None]


def table_rows(text):
    """The rows of the layer table in CONTRIBUTING.md's "Layers" section: (line, cells)."""
    rows, in_section, header_seen = [], False, False
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("## "):
            in_section = line.strip() == "## Layers"
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if not header_seen:
            header_seen = True   # the column names
            continue
        if set("".join(cells)) <= set("-: "):
            continue   # the line under the column names
        rows.append((number, cells))
    return rows


def stated_links(cell):
    """What a row's "links" column names: `kt_...` libraries and Qt modules ("Qt Widgets") as
    the build names them. Notes in parentheses and other system libraries are not counted."""
    while True:
        plain = re.sub(r"\([^()]*\)", "", cell)
        if plain == cell:
            break
        cell = plain
    links = []
    for item in cell.split(","):
        item = item.strip()
        library = re.fullmatch(r"`(kt_\w+)`", item)
        module = re.fullmatch(r"Qt (\w+)", item)
        if library:
            links.append(library.group(1))
        elif module:
            links.append("Qt6::" + module.group(1))
    return links


def written_links(links):
    """Links in the table's own words."""
    libraries = [f"`{n}`" for n in links if not n.startswith("Qt6::")]
    modules = ["Qt " + n[len("Qt6::"):] for n in links if n.startswith("Qt6::")]
    return ", ".join(libraries + modules) or "nothing"


def check_contributing(layers, text, name="CONTRIBUTING.md"):
    """Where CONTRIBUTING.md's layer table and the build disagree: each library of the build has
    a row with its folders and the libraries and Qt modules it links itself; a row of a target
    this build does not make (another system's) names a folder that is there."""
    violations = []
    rows = table_rows(text)
    if not rows:
        return [f"{name}:1: has no layer table under \"## Layers\""]
    named = {}
    for number, cells in rows:
        title = re.search(r"`([^`]+)`", cells[0])
        if not title or len(cells) < 3:
            violations.append(f"{name}:{number}: a row that names no `library`")
            continue
        target = title.group(1)
        named[target] = number
        folders = {f.rstrip("/") for f in re.findall(r"`([^`]+)`", cells[1])}
        if target not in layers.targets:
            for folder in sorted(folders):
                if not os.path.isdir(os.path.join(layers.root, folder)):
                    violations.append(f"{name}:{number}: {target}'s folder `{folder}/` is not there")
            continue
        built = layers.targets[target]
        if folders != set(built["folders"]):
            violations.append(f"{name}:{number}: {target}'s row names "
                              f"{', '.join(f'`{f}/`' for f in sorted(folders)) or 'no folder'}; the build has it in "
                              f"{', '.join(f'`{f}/`' for f in built['folders'])}")
        stated = stated_links(cells[2])
        if set(stated) != set(built["links"]):
            violations.append(f"{name}:{number}: {target}'s row says it links "
                              f"{written_links(stated)}; the build links "
                              f"{written_links(built['links'])}")
    first = rows[0][0]
    for target, built in layers.targets.items():
        if not layers.is_program(target) and target not in named:
            violations.append(f"{name}:{first}: {target} ({', '.join(f'`{f}/`' for f in built['folders'])}) "
                              f"has no row in the layer table")
    return violations


class FixtureTree:
    """A small tree of two libraries, low/ (Qt Core and Gui) and high/ (low and Qt Widgets), and
    two programs that link high, one built from low/main.cpp and one from app/main.cpp, with the
    layers.json its build would write."""

    def __init__(self, qt_include_dir):
        self.dir = tempfile.TemporaryDirectory(prefix="tst_layers-")
        self.root = self.dir.name
        for folder in ("src/low", "src/high", "src/app", "src/other"):
            os.makedirs(os.path.join(self.root, folder))
        self.write("src/other/other.h", "#pragma once\n")   # a folder no target is built from
        self.write("src/low/low.h", "#pragma once\n#include <QString>\n")
        self.write("src/high/high.h", '#pragma once\n#include "low/low.h"\n#include <QWidget>\n')
        self.layers = Layers({
            "source_dir": self.root,
            "qt_include_dir": qt_include_dir,
            "include_dirs": ["src"],
            "targets": {
                "kt_low": {"type": "STATIC_LIBRARY", "folders": ["src/low"], "links": ["Qt6::Core", "Qt6::Gui"],
                           "layers": [], "qt": ["Qt6::Core", "Qt6::Gui"],
                           "sources": ["src/low/low.h", "src/low/low.cpp"]},
                "kt_high": {"type": "STATIC_LIBRARY", "folders": ["src/high"], "links": ["kt_low", "Qt6::Widgets"],
                            "layers": ["kt_low"], "qt": ["Qt6::Core", "Qt6::Gui", "Qt6::Widgets"],
                            "sources": ["src/high/high.h", "src/high/high.cpp"]},
                "lowtool": {"type": "EXECUTABLE", "folders": ["src/low"], "links": ["kt_high"],
                            "layers": ["kt_high", "kt_low"], "qt": ["Qt6::Core", "Qt6::Gui", "Qt6::Widgets"],
                            "sources": ["src/low/main.cpp"]},
                "app": {"type": "EXECUTABLE", "folders": ["src/app"], "links": ["kt_high"],
                        "layers": ["kt_high", "kt_low"], "qt": ["Qt6::Core", "Qt6::Gui", "Qt6::Widgets"],
                        "sources": ["src/app/main.cpp"]},
            },
        })

    def write(self, rel, text):
        with open(os.path.join(self.root, rel), "w", encoding="utf-8") as f:
            f.write(text)

    def close(self):
        self.dir.cleanup()


class LayersTest(unittest.TestCase):
    layers_json = None

    @classmethod
    def setUpClass(cls):
        cls.layers = Layers.load(cls.layers_json)

    def fixture(self):
        tree = FixtureTree(self.layers.qt_root)
        self.addCleanup(tree.close)
        return tree

    def test_fixture_includes(self):
        """The checker refuses a lower library's include of a higher one's header or of a Qt
        module it does not link, and passes what the layers allow."""
        cases = [
            ("own and Qt Core, Gui", "src/low/low.cpp",
             '#include "low/low.h"\n#include "low.h"\n#include <QString>\n#include <QtGui/QImage>\n#include <vector>\n',
             []),
            ("higher library", "src/low/low.cpp",
             '#include "low/low.h"\n#include "high/high.h"\n',
             ['src/low/low.cpp:2: kt_low includes "high/high.h", which is in kt_high, not linked']),
            ("Qt Widgets by module folder", "src/low/low.cpp",
             "#include <QtCore/QString>\n  #  include <QtWidgets/QWidget>\n",
             ["src/low/low.cpp:2: kt_low includes <QtWidgets/QWidget>, which is in Qt6::Widgets, not linked"]),
            ("Qt Widgets by class", "src/low/low.cpp",
             "#include <QPushButton>\n",
             ["src/low/low.cpp:1: kt_low includes <QPushButton>, which is in Qt6::Widgets, not linked"]),
            ("upward path", "src/low/low.cpp",
             '#include "../high/high.h"\n',
             ['src/low/low.cpp:1: kt_low includes "../high/high.h", a path out of its folder; name it from src/']),
            ("header of no library", "src/low/low.cpp",
             '#include "other/other.h"\n',
             ['src/low/low.cpp:1: kt_low includes "other/other.h", which is in no library of the build']),
            ("header nowhere", "src/low/low.cpp",
             '#include "low/gone.h"\n',
             ['src/low/low.cpp:1: kt_low includes "low/gone.h", which is nowhere in the tree']),
            ("a header of the library", "src/low/extra.h",
             '#include "high/high.h"\n',
             ['src/low/extra.h:1: kt_low includes "high/high.h", which is in kt_high, not linked']),
            ("a program's main in a lower library's folder", "src/low/main.cpp",
             '#include "low/low.h"\n#include "high/high.h"\n#include <QWidget>\n',
             ['src/low/main.cpp:2: kt_low includes "high/high.h", which is in kt_high, not linked',
              "src/low/main.cpp:3: kt_low includes <QWidget>, which is in Qt6::Widgets, not linked"]),
            ("a program's main in a folder of its own", "src/app/main.cpp",
             '#include "high/high.h"\n#include "low/low.h"\n#include <QWidget>\n',
             []),
            ("higher includes lower", "src/high/high.cpp",
             '#include "high/high.h"\n#include "low/low.h"\n#include <QWidget>\n#include <QtWidgets/QLabel>\n',
             []),
        ]
        for name, rel, text, expected in cases:
            with self.subTest(name):
                tree = self.fixture()
                tree.write(rel, text)
                self.assertEqual(check_includes(tree.layers), expected)

    def test_fixture_contributing(self):
        """The checker refuses a table that says other than the build: a wrong link, a wrong
        folder, a library without its row."""
        good = ("## Layers\n\n| library | folder | links | holds |\n|---|---|---|---|\n"
                "| `kt_low` | `src/low/` | Qt Core, Qt Gui | the low things |\n"
                "| `kt_high` | `src/high/` | `kt_low`, Qt Widgets, libfoo (on X11) | the high things |\n"
                "| `Other` (another system) | `src/low/` | Win32 only | elsewhere |\n\n## Next\n")
        cases = [
            ("agrees", good, []),
            ("wrong link", good.replace("`kt_low`, Qt Widgets", "`kt_low`, Qt Widgets, Qt Network"),
             ["CONTRIBUTING.md:6: kt_high's row says it links `kt_low`, Qt Widgets, Qt Network; "
              "the build links `kt_low`, Qt Widgets"]),
            ("link missing", good.replace("Qt Core, Qt Gui", "Qt Core"),
             ["CONTRIBUTING.md:5: kt_low's row says it links Qt Core; the build links Qt Core, Qt Gui"]),
            ("wrong folder", good.replace("`src/high/`", "`src/upper/`"),
             ["CONTRIBUTING.md:6: kt_high's row names `src/upper/`; the build has it in `src/high/`"]),
            ("no row", good.replace("| `kt_high` |", "| kt_high |"),
             ["CONTRIBUTING.md:6: a row that names no `library`",
              "CONTRIBUTING.md:5: kt_high (`src/high/`) has no row in the layer table"]),
            ("other system's folder gone", good.replace("| `Other` (another system) | `src/low/`",
                                                        "| `Other` (another system) | `src/gone/`"),
             ["CONTRIBUTING.md:7: Other's folder `src/gone/` is not there"]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                tree = self.fixture()
                self.assertEqual(check_contributing(tree.layers, text), expected)

    def test_build_layers(self):
        """layers.json holds what the build links, not more: the content library sees the
        platform base and Qt Core and Gui, not the pages or Qt Widgets; a real file of its
        folder that named them would be refused."""
        content = self.layers.targets["kt_content"]
        self.assertEqual(content["folders"], ["src/content"])
        self.assertIn("kt_platform_base", content["layers"])
        self.assertEqual(content["qt"], ["Qt6::Core", "Qt6::Gui"])
        self.assertNotIn("kt_catalogue", content["layers"])
        self.assertIn("kt_catalogue", self.layers.targets["catalogue"]["layers"])
        probe = "src/content/probe.cpp"   # a file of the folder no target lists
        self.assertEqual(check_includes(self.layers, [(probe, '#include "catalogue/registration.h"\n'
                                                                "#include <QtWidgets/QWidget>\n#include <QWidget>\n")]),
                         [f'{probe}:1: kt_content includes "catalogue/registration.h", which is in kt_catalogue, not linked',
                          f"{probe}:2: kt_content includes <QtWidgets/QWidget>, which is in Qt6::Widgets, not linked",
                          f"{probe}:3: kt_content includes <QWidget>, which is in Qt6::Widgets, not linked"])

    def test_tree_includes(self):
        """Every file of src/ and tools/ keeps to its library's layers."""
        violations = check_includes(self.layers)
        for rel in unbuilt(self.layers):
            print(f"{rel}: not built here, not checked")
        for v in violations:
            print(v)
        if violations:
            self.fail(f"{len(violations)} includes across the layers (listed above)")

    def test_contributing_agrees(self):
        """CONTRIBUTING.md's layer table says what the build links."""
        with open(os.path.join(self.layers.root, "CONTRIBUTING.md"), encoding="utf-8") as f:
            violations = check_contributing(self.layers, f.read())
        for v in violations:
            print(v)
        if violations:
            self.fail(f"{len(violations)} differences between CONTRIBUTING.md and the build (listed above)")


if __name__ == "__main__":
    if len(sys.argv) < 2 or not sys.argv[1].endswith(".json"):
        sys.exit(__doc__.strip().splitlines()[-1])
    LayersTest.layers_json = sys.argv[1]
    unittest.main(argv=[sys.argv[0]] + sys.argv[2:], verbosity=2)

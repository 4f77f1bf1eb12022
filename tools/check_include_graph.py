#!/usr/bin/env python3
"""Checks the program's include graph by folder: two front ends over one core.

Fails, naming the include lines, when a core folder includes a Qt Widgets or Gui header or a
front end's header, when the front ends include each other, when a window file other than the
dialog includes the dialog, or when folders include each other in a circle. A resource is an
include too: the core or the command line naming a file that only the window's resources hold
fails as well.

    tools/check_include_graph.py [--root DIR] [--graph]
    tools/check_include_graph.py --self-test
"""

import argparse
import os
import re
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

CORE = {"platform", "archive", "verify", "common", "hosts", "download", "install", "uninstall",
        "deploy"}
FRONT_ENDS = {"window", "cli"}
# The executable: it chooses a front end, so it may include both.
PROGRAM = {"app"}
FOLDERS = CORE | FRONT_ENDS | PROGRAM
DIALOG_HEADER = "brixellesetupdlg.h"
# The dialog, and what opens it from the program's arguments: nothing the dialog itself shows.
DIALOG_FILES = {"window/brixellesetupdlg.h", "window/brixellesetupdlg.cpp",
                "window/setupstart.cpp"}

# Classes of Qt Gui and Qt Widgets that sources include by name. Qt's own header folders, where
# they are installed, add every other one.
GUI_CLASSES = {
    "QAbstractButton", "QAccessible", "QAction", "QApplication", "QBoxLayout", "QBrush",
    "QCheckBox", "QClipboard", "QCloseEvent", "QColor", "QComboBox", "QCursor",
    "QDesktopServices", "QDesktopWidget", "QDialog", "QDialogButtonBox", "QFileDialog", "QFont",
    "QFontDatabase", "QFontMetrics", "QFrame", "QGridLayout", "QGroupBox", "QGuiApplication",
    "QHBoxLayout", "QIcon", "QImage", "QKeyEvent", "QLabel", "QLayout", "QLineEdit",
    "QListWidget", "QMainWindow", "QMessageBox", "QMouseEvent", "QPaintEvent", "QPainter",
    "QPalette", "QPen", "QPixmap", "QPlainTextEdit", "QProgressBar", "QPushButton",
    "QRadioButton", "QResizeEvent", "QScreen", "QScrollArea", "QShowEvent", "QSpinBox",
    "QStackedWidget", "QStyle", "QTextBrowser", "QTextEdit", "QToolButton", "QVBoxLayout",
    "QWidget", "QWindow",
}
QT_INCLUDE_DIRS = ["/usr/include/x86_64-linux-gnu/qt5", "/usr/include/qt5"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".cpp")
# Where the libraries list their sources, and the library of the window among them.
LIBRARIES_FILE = "cmake/setup.cmake"
WINDOW_LIBRARY = "brixelle_window"
LIBRARY = re.compile(r"add_library\((\w+)(.*?)\)", re.S)
RESOURCE = re.compile(r'"(:/[^/"][^"]*)"')


def gui_classes():
    names = set(GUI_CLASSES)
    for base in QT_INCLUDE_DIRS:
        for module in ("QtGui", "QtWidgets"):
            folder = os.path.join(base, module)
            if os.path.isdir(folder):
                names.update(name for name in os.listdir(folder) if name.startswith("Q")
                             and "." not in name)
    return names


def is_gui_header(name, classes):
    module = name.split("/")[0]
    if module in ("QtGui", "QtWidgets"):
        return True
    return "/" not in name and name in classes


def includes_of(root):
    """Each include of a program source as (file, line number, text, kind, target)."""
    found = []
    for folder in sorted(FOLDERS):
        top = os.path.join(root, folder)
        for directory, _, names in os.walk(top):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match:
                            found.append((relative, number, line.strip(), match.group(1),
                                          match.group(2)))
    return found


def resources_of(root, qrc):
    """The paths (":/prefix/name") that a resource collection in the tree holds."""
    paths = set()
    for resource in ElementTree.parse(os.path.join(root, qrc)).getroot().iter("qresource"):
        prefix = resource.get("prefix", "/").rstrip("/")
        for entry in resource.iter("file"):
            paths.add(f":{prefix}/{entry.get('alias') or entry.text.strip()}")
    return paths


def window_only_resources(root):
    """The resource paths that only the window's library holds."""
    listing = os.path.join(root, LIBRARIES_FILE)
    if not os.path.exists(listing):
        return set()
    with open(listing, encoding="utf-8") as text:
        libraries = LIBRARY.findall(text.read())
    window, others = set(), set()
    for name, sources in libraries:
        for qrc in sources.split():
            if qrc.endswith(".qrc") and os.path.exists(os.path.join(root, qrc)):
                (window if name == WINDOW_LIBRARY else others).update(resources_of(root, qrc))
    return window - others


def resource_faults(root):
    """The core's and the command line's sources that name a resource of the window's."""
    window = window_only_resources(root)
    faults = []
    for folder in sorted(CORE | {"cli"}):
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        for resource in RESOURCE.findall(line):
                            if resource in window:
                                faults.append("a resource only the window holds: "
                                              f"{relative}:{number}: {line.strip()}")
    return faults


def folder_of(path):
    return path.split("/")[0]


def target_folder(root, relative, target):
    """The program folder a quoted include names, or None for one outside the program."""
    # Includes are written from the root or relative to the including file's folder.
    beside = os.path.normpath(os.path.join(os.path.dirname(relative), target))
    if os.path.exists(os.path.join(root, beside)):
        candidate = beside.replace(os.sep, "/")
    else:
        candidate = target
    folder = folder_of(candidate)
    return folder if folder in FOLDERS else None


def cycles(edges):
    """Groups of folders that reach each other, by Tarjan's strongly connected components."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(edges.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(group)

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def check(root, classes):
    """The faults found, and the graph as folder -> {folder: [include lines]}."""
    faults = []
    graph = {}
    for relative, number, text, kind, target in includes_of(root):
        where = f"{relative}:{number}: {text}"
        source = folder_of(relative)
        if kind == "<":
            if source in CORE and is_gui_header(target, classes):
                faults.append(f"the core includes Qt Gui or Widgets: {where}")
            continue
        destination = target_folder(root, relative, target)
        if destination is None:
            continue
        if destination != source:
            graph.setdefault(source, {}).setdefault(destination, []).append(where)
        if source in CORE and destination in FRONT_ENDS | PROGRAM:
            faults.append(f"the core includes a front end: {where}")
        if source in FRONT_ENDS and destination in FRONT_ENDS and destination != source:
            faults.append(f"a front end includes the other: {where}")
        if (os.path.basename(target) == DIALOG_HEADER and source == "window"
                and relative not in DIALOG_FILES):
            faults.append(f"a window part includes the dialog: {where}")
    faults.extend(resource_faults(root))
    edges = {source: set(targets) for source, targets in graph.items()}
    for group in cycles(edges):
        lines = [line for source in sorted(group) for destination in sorted(graph[source])
                 if destination in group for line in graph[source][destination]]
        faults.append("folders include each other (" + ", ".join(sorted(group)) + "):\n    "
                      + "\n    ".join(lines))
    return faults, graph


def self_test():
    fine = {
        "common/phrase.h": "#include <QString>\n",
        "hosts/pluginrecord.cpp": '#include "pluginrecord.h"\n#include "common/phrase.h"\n',
        "hosts/pluginrecord.h": "#include <QStringList>\n",
        "window/brixellesetupdlg.h": "#include <QDialog>\n",
        "window/brixellesetupdlg.cpp": '#include "brixellesetupdlg.h"\n#include <QLabel>\n',
        "window/startpage.cpp": '#include "hosts/pluginrecord.h"\n#include <QWidget>\n',
        "cli/commandrun.cpp": '#include "hosts/pluginrecord.h"\n#include <QWidget>\n',
        "app/main.cpp": '#include "window/brixellesetupdlg.h"\n#include "cli/commandrun.h"\n',
        # Outside the program's folders: tools and tests include what they test.
        "tests/window_test.cpp": '#include "window/brixellesetupdlg.h"\n',
        LIBRARIES_FILE: "add_library(brixelle_core STATIC\n    common/phrase.h rc/core.qrc)\n"
                        "add_library(brixelle_window STATIC\n    window/startpage.cpp\n"
                        "    rc/window.qrc\n    ${generated_resource}\n)\n",
        "rc/core.qrc": '<RCC><qresource prefix="/rc"><file>text/licence.txt</file>'
                       "</qresource></RCC>\n",
        "rc/window.qrc": '<RCC><qresource prefix="/rc/"><file>images/style.qss</file>'
                         '<file alias="picture.png">images/a.png</file></qresource></RCC>\n',
        "cli/installrun.cpp": 'QFile licence(QStringLiteral(":/rc/text/licence.txt"));\n'
                              'const QUrl proxy("http://proxy");\n',
        "window/endpage.cpp": 'QFile sheet(QStringLiteral(":/rc/images/style.qss"));\n',
    }
    cases = [
        ("a layout that holds", {}, []),
        ("a Widgets class in the core", {"download/downloadtask.h": "#include <QWidget>\n"},
         ["the core includes Qt Gui or Widgets"]),
        ("a Gui class in the core", {"common/licencetext.cpp": "#include <QFont>\n"},
         ["the core includes Qt Gui or Widgets"]),
        ("a Gui module path in the core",
         {"install/installworker.cpp": "#include <QtGui/QGuiApplication>\n"},
         ["the core includes Qt Gui or Widgets"]),
        ("the core includes the window",
         {"download/downloadbatch.cpp": '#include "window/pagelayout.h"\n'},
         ["the core includes a front end"]),
        ("the core includes the command line",
         {"uninstall/uninstallworker.cpp": '#include "cli/exitcode.h"\n'},
         ["the core includes a front end"]),
        ("the window includes the command line",
         {"window/setupstart.cpp": '#include "cli/commandline.h"\n'},
         ["a front end includes the other"]),
        ("a page includes the dialog",
         {"window/startpage.cpp": '#include "brixellesetupdlg.h"\n'},
         ["a window part includes the dialog"]),
        ("a page includes the dialog from the root",
         {"window/endpage.cpp": '#include "window/brixellesetupdlg.h"\n'},
         ["a window part includes the dialog"]),
        ("the window's start opens the dialog",
         {"window/setupstart.cpp": '#include "brixellesetupdlg.h"\n'}, []),
        ("the command line reads the window's resources",
         {"cli/progresswindow.cpp": 'QFile sheet(":/rc/images/style.qss");\n'},
         ["a resource only the window holds"]),
        ("the core reads the window's resources by alias",
         {"hosts/pluginlayout.cpp": 'QPixmap(QStringLiteral(":/rc/picture.png"));\n'},
         ["a resource only the window holds"]),
        ("a resource the core holds too",
         {"common/phrase.cpp": 'QFile(":/rc/images/style.qss");\n',
          LIBRARIES_FILE: "add_library(brixelle_core STATIC rc/core.qrc rc/window.qrc)\n"
                          "add_library(brixelle_window STATIC rc/window.qrc)\n"}, []),
        ("two core folders include each other",
         {"common/phrase.cpp": '#include "hosts/pluginrecord.h"\n'},
         ["folders include each other"]),
    ]
    wrong = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name, extra, expected in cases:
            root = os.path.join(scratch, name.replace(" ", "_"))
            for relative, text in {**fine, **extra}.items():
                path = os.path.join(root, relative)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "a", encoding="utf-8") as out:
                    out.write(text)
            found, _ = check(root, gui_classes())
            kinds = [fault.split(":")[0].split(" (")[0] for fault in found]
            if kinds != expected:
                print(f"case {name!r}: expected {expected}, found {found}")
                wrong += 1
    return wrong == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), os.pardir))
    parser.add_argument("--graph", action="store_true", help="print folder -> folders")
    parser.add_argument("--self-test", action="store_true")
    arguments = parser.parse_args()
    if arguments.self_test:
        return 0 if self_test() else 1
    faults, graph = check(os.path.abspath(arguments.root), gui_classes())
    if arguments.graph:
        for source in sorted(graph):
            print(f"{source} -> {', '.join(sorted(graph[source]))}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

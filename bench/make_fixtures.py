#!/usr/bin/env python3
"""Writes the benchmark inputs into one folder.

  cpp-1mb.cpp, cpp-10mb.cpp   generated C++ of about 1 MB and 10 MB
  qt-headers.h                 the Qt headers of this machine, one after the other
  project/                     a Qt widgets program of 40 source files
  find-10mb.cpp                cpp-10mb.cpp with one word more on a last line of its own
  tree/                        2,000 sources of 30 KB (60 MB) cut from cpp-10mb.cpp, in 20 folders

The generated text is the same on every run (fixed seed), so figures from two
runs read the same input.
"""

import os
import random
import sys

QT_CLASSES = [
    "QString", "QStringList", "QWidget", "QMainWindow", "QTextEdit", "QLabel",
    "QPushButton", "QVBoxLayout", "QHBoxLayout", "QFile", "QDir", "QFileInfo",
    "QTimer", "QProcess", "QAction", "QMenu", "QList", "QHash", "QMap", "QVariant",
    "QByteArray", "QPainter", "QColor", "QFont", "QRect", "QPoint", "QSize",
]
TYPES = ["int", "double", "bool", "QString", "unsigned int", "long", "char",
         "const QString &", "QStringList", "short"]
WORDS = ["value", "count", "index", "name", "path", "result", "total", "item",
         "offset", "width", "height", "text", "line", "column", "state", "buffer"]


def identifier(rng):
    return rng.choice(WORDS) + rng.choice(["", "s", "Count", "Name", "2", "_"])


def statement(rng, indent):
    pad = "    " * indent
    kind = rng.randrange(10)
    if kind == 0:
        return [pad + '%s %s = tr("%s %s");' % ("QString", identifier(rng), rng.choice(WORDS), rng.choice(WORDS))]
    if kind == 1:
        return [pad + "// %s the %s before the %s" % (rng.choice(["Keep", "Read", "Move", "Check"]),
                                                      rng.choice(WORDS), rng.choice(WORDS))]
    if kind == 2:
        return [pad + "if (%s > %d) {" % (identifier(rng), rng.randrange(100)),
                pad + "    %s(%s, %d);" % (identifier(rng), identifier(rng), rng.randrange(10)),
                pad + "}"]
    if kind == 3:
        return [pad + "for (int i = 0; i < %s.size(); ++i)" % identifier(rng),
                pad + "    %s += %s.at(i);" % (identifier(rng), identifier(rng))]
    if kind == 4:
        return [pad + "%s *%s = new %s(this);" % (rng.choice(QT_CLASSES), identifier(rng), rng.choice(QT_CLASSES))]
    if kind == 5:
        return [pad + "/* %s %s" % (rng.choice(WORDS), rng.choice(WORDS)),
                pad + "   %s %s */" % (rng.choice(WORDS), rng.choice(WORDS))]
    if kind == 6:
        return [pad + "static const char *%s = \"%s/%s\";" % (identifier(rng), rng.choice(WORDS), rng.choice(WORDS))]
    if kind == 7:
        return [pad + "connect(%s, SIGNAL(triggered()), this, SLOT(%s()));" % (identifier(rng), identifier(rng))]
    if kind == 8:
        return [pad + "%s %s = %s * %d + %s;" % (rng.choice(TYPES[:3]), identifier(rng), identifier(rng),
                                                rng.randrange(1000), identifier(rng))]
    return [pad + "return %s;" % identifier(rng)]


def function(rng, number):
    lines = []
    if rng.randrange(3) == 0:
        lines += ["/*", " * %s the %s of the %s." % (rng.choice(["Returns", "Sets", "Updates"]),
                                                     rng.choice(WORDS), rng.choice(WORDS)),
                  " * Called from the %s." % rng.choice(WORDS), " */"]
    lines.append("%s Widget%d::%s%d(%s %s)" % (rng.choice(TYPES[:5]), number % 97, identifier(rng), number,
                                               rng.choice(TYPES), identifier(rng)))
    lines.append("{")
    for _ in range(rng.randrange(4, 14)):
        lines += statement(rng, 1)
    lines.append("}")
    lines.append("")
    return lines


def generated_cpp(size, seed):
    rng = random.Random(seed)
    out = []
    length = 0
    number = 0
    while length < size:
        if number % 50 == 0:
            block = ["#include <%s>" % rng.choice(QT_CLASSES) for _ in range(3)]
            block += ["#define LIMIT_%d %d" % (number, rng.randrange(1000)), "", "namespace part%d {" % number, ""]
        elif number % 50 == 49:
            block = ["} // namespace", ""]
        else:
            block = function(rng, number)
        text = "\n".join(block) + "\n"
        out.append(text)
        length += len(text)
        number += 1
    return "".join(out)


def qt_headers(root):
    parts = []
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if name.endswith(".h"):
                with open(os.path.join(folder, name), "rb") as f:
                    parts.append(f.read())
    return b"".join(parts)


def project(folder, files):
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(40)
    # main.cpp is the last of the source files.
    for n in range(files - 1):
        with open(os.path.join(folder, "part%02d.h" % n), "w") as f:
            f.write("#pragma once\n#include <QWidget>\n#include <QString>\n\n"
                    "class Part%02d : public QWidget\n{\npublic:\n    explicit Part%02d(QWidget *parent = nullptr);\n"
                    "    QString describe(int value) const;\n};\n" % (n, n))
        with open(os.path.join(folder, "part%02d.cpp" % n), "w") as f:
            f.write('#include "part%02d.h"\n#include <QLabel>\n#include <QVBoxLayout>\n#include <QMap>\n\n' % n)
            f.write("Part%02d::Part%02d(QWidget *parent) : QWidget(parent)\n{\n" % (n, n))
            f.write("    auto *layout = new QVBoxLayout(this);\n")
            for i in range(rng.randrange(5, 10)):
                f.write('    layout->addWidget(new QLabel(describe(%d), this));\n' % i)
            f.write("}\n\nQString Part%02d::describe(int value) const\n{\n    QMap<int, QString> names;\n" % n)
            for i in range(20):
                f.write('    names.insert(%d, QString("item %%1").arg(value * %d));\n' % (i, i + 1))
            f.write("    return names.value(value % 20);\n}\n")
    with open(os.path.join(folder, "main.cpp"), "w") as f:
        f.write("#include <QApplication>\n")
        for n in range(files - 1):
            f.write('#include "part%02d.h"\n' % n)
        f.write("\nint main(int argc, char *argv[])\n{\n    QApplication app(argc, argv);\n")
        for n in range(files - 1):
            f.write("    Part%02d p%02d;\n" % (n, n))
        f.write("    return 0;\n}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    os.makedirs(out, exist_ok=True)
    for name, size, seed in (("cpp-1mb.cpp", 1 << 20, 1), ("cpp-10mb.cpp", 10 << 20, 10)):
        path = os.path.join(out, name)
        if not os.path.exists(path):
            with open(path, "w", encoding="latin-1", newline="\n") as f:
                f.write(generated_cpp(size, seed))
    headers = os.path.join(out, "qt-headers.h")
    if not os.path.exists(headers):
        with open(headers, "wb") as f:
            f.write(qt_headers("/usr/include/x86_64-linux-gnu/qt6"))
    folder = os.path.join(out, "project")
    if not os.path.exists(folder):
        project(folder, 40)
    with open(os.path.join(out, "cpp-10mb.cpp"), encoding="latin-1") as f:
        large = f.read()
    marked = os.path.join(out, "find-10mb.cpp")
    if not os.path.exists(marked):
        with open(marked, "w", encoding="latin-1", newline="\n") as f:
            f.write(large + "// needleAtTheEnd\n")
    tree = os.path.join(out, "tree")
    if not os.path.exists(tree):
        source_tree(tree, large)


def source_tree(folder, text):
    size = 30 * 1024
    for n in range(2000):
        start = text.find("\n", (n * 5237) % (len(text) - 2 * size)) + 1
        end = text.find("\n", start + size) + 1
        sub = os.path.join(folder, "dir%02d" % (n // 100))
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, "file%04d.cpp" % n), "w", encoding="latin-1", newline="\n") as f:
            f.write(text[start:end])


if __name__ == "__main__":
    main()

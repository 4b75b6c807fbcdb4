#!/usr/bin/env python3
"""Writes the benchmark inputs into one folder.

  cpp-1mb.cpp, cpp-10mb.cpp   generated C++ of about 1 MB and 10 MB
  qt-headers.h                 the Qt headers of this machine, one after the other
  project/                     a Qt widgets program of 40 source files
  find-10mb.cpp                cpp-10mb.cpp with one word more on a last line of its own
  tree/                        2,000 sources of 30 KB (60 MB) cut from cpp-10mb.cpp, in 20 folders
  widgets/                     panels.cpp, a Qt widgets source of 2,000 lines including <QtWidgets>,
                               with the compile_commands.json clangd reads beside it
  notes.txt                    a text file, no C or C++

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


WIDGET_FIELDS = [
    ("QLabel", "titleLabel", "new QLabel(tr(\"%s\"), this)"),
    ("QLineEdit", "nameEdit", "new QLineEdit(this)"),
    ("QSpinBox", "countBox", "new QSpinBox(this)"),
    ("QPushButton", "applyButton", "new QPushButton(tr(\"&Apply\"), this)"),
    ("QCheckBox", "keepBox", "new QCheckBox(tr(\"Keep the %s\"), this)"),
    ("QComboBox", "kindBox", "new QComboBox(this)"),
    ("QListWidget", "itemList", "new QListWidget(this)"),
    ("QLabel", "statusLabel", "new QLabel(this)"),
]


def panel(rng, n):
    """One QWidget subclass, declared and defined, about a hundred lines."""
    name = "Panel%02d" % n
    word = rng.choice(WORDS)
    lines = ["class %s : public QWidget" % name, "{", "public:",
             "    explicit %s(QWidget *parent = nullptr);" % name,
             "    QString summary() const;", "    int total() const;", "    void fill(const QStringList &names);",
             "", "private:", "    void refresh();", "    void apply();", ""]
    for kind, field, _ in WIDGET_FIELDS:
        lines.append("    %s *%s = nullptr;" % (kind, field))
    lines += ["    QStringList history;", "    int applied = 0;", "};", ""]
    lines += ["%s::%s(QWidget *parent) : QWidget(parent)" % (name, name), "{"]
    for _, field, make in WIDGET_FIELDS:
        lines.append("    %s = %s;" % (field, make.replace("%s", word) if "%s" in make else make))
    lines += ["    countBox->setRange(0, %d);" % rng.randrange(50, 500),
              "    kindBox->addItems({tr(\"%s\"), tr(\"%s\"), tr(\"%s\")});" % tuple(rng.choice(WORDS) for _ in range(3)),
              "", "    auto *form = new QFormLayout;",
              "    form->addRow(tr(\"&Name:\"), nameEdit);", "    form->addRow(tr(\"&Count:\"), countBox);",
              "    form->addRow(tr(\"&Kind:\"), kindBox);", "", "    auto *buttons = new QHBoxLayout;",
              "    buttons->addWidget(keepBox);", "    buttons->addStretch();", "    buttons->addWidget(applyButton);",
              "", "    auto *layout = new QVBoxLayout(this);", "    layout->addWidget(titleLabel);",
              "    layout->addLayout(form);", "    layout->addWidget(itemList, 1);", "    layout->addLayout(buttons);",
              "    layout->addWidget(statusLabel);", "",
              "    connect(applyButton, &QPushButton::clicked, this, &%s::apply);" % name,
              "    connect(nameEdit, &QLineEdit::textChanged, this, [this] { refresh(); });",
              "    connect(countBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {",
              "        statusLabel->setText(tr(\"%1 %2\").arg(value).arg(nameEdit->text()));", "    });",
              "    setWindowTitle(tr(\"%s\"));" % name, "    refresh();", "}", ""]
    lines += ["QString %s::summary() const" % name, "{", "    QStringList parts;",
              "    for (int row = 0; row < itemList->count(); ++row) {",
              "        const QListWidgetItem *item = itemList->item(row);",
              "        if (item->checkState() == Qt::Checked || keepBox->isChecked())",
              "            parts << item->text().trimmed();", "    }",
              "    return parts.join(QStringLiteral(\", \"));", "}", ""]
    lines += ["int %s::total() const" % name, "{", "    int sum = applied;"]
    for i in range(rng.randrange(3, 8)):
        lines.append("    sum += %d * countBox->value() + int(history.size()) %% %d;" % (rng.randrange(1, 9), rng.randrange(2, 20)))
    lines += ["    return sum;", "}", ""]
    lines += ["void %s::fill(const QStringList &names)" % name, "{", "    itemList->clear();",
              "    for (const QString &text : names) {", "        auto *item = new QListWidgetItem(text, itemList);",
              "        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);",
              "        item->setCheckState(text.startsWith(QLatin1Char('%s')) ? Qt::Checked : Qt::Unchecked);" % word[0],
              "    }", "    refresh();", "}", ""]
    lines += ["void %s::refresh()" % name, "{", "    const QString text = nameEdit->text().simplified();",
              "    applyButton->setEnabled(!text.isEmpty() && itemList->count() > 0);",
              "    statusLabel->setText(tr(\"%n item(s)\", nullptr, itemList->count()));", "}", ""]
    lines += ["void %s::apply()" % name, "{", "    history << nameEdit->text();", "    ++applied;",
              "    QSettings settings;", "    settings.setValue(QStringLiteral(\"%s/%s\"), history);" % (name, word),
              "    if (applied > %d)" % rng.randrange(3, 30),
              "        QMessageBox::information(this, windowTitle(), summary());", "    refresh();", "}", ""]
    return lines


def widgets_source(rng):
    lines = ["// A window of panels, each a form over a list.", "", "#include <QtWidgets>", ""]
    n = 0
    while len(lines) < 1900:
        lines += panel(rng, n)
        n += 1
    # The place the bench edits: an error typed after editTarget, then mended.
    lines += ["int editedTotal(const QList<QWidget *> &panels)", "{", "    int editTarget = 0;",
              "    for (QWidget *panel : panels)", "        editTarget += panel->width();",
              "    return editTarget;", "}", ""]
    lines += ["int main(int argc, char *argv[])", "{", "    QApplication app(argc, argv);",
              "    QMainWindow window;", "    auto *tabs = new QTabWidget(&window);"]
    for i in range(n):
        lines.append("    tabs->addTab(new Panel%02d, QStringLiteral(\"Panel%02d\"));" % (i, i))
    lines += ["    window.setCentralWidget(tabs);", "    window.show();", "    return app.exec();", "}"]
    while len(lines) < 2000:
        lines.insert(len(lines) - 4, "    // %s the %s" % (rng.choice(["Keep", "Show", "Read"]), rng.choice(WORDS)))
    return "\n".join(lines) + "\n"


def widgets_folder(folder):
    """panels.cpp and its compilation database: the flags qmake would give a
    widgets program, found from this machine's Qt."""
    import json
    import subprocess
    os.makedirs(folder, exist_ok=True)
    source = os.path.join(folder, "panels.cpp")
    with open(source, "w", newline="\n") as f:
        f.write(widgets_source(random.Random(9)))
    headers = subprocess.run(["/usr/lib/qt6/bin/qmake", "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                             text=True, check=True).stdout.strip()
    arguments = ["/usr/bin/g++", "-std=gnu++17", "-fPIC", "-DQT_WIDGETS_LIB", "-DQT_GUI_LIB", "-DQT_CORE_LIB",
                 "-I" + headers] + ["-I%s/%s" % (headers, m) for m in ("QtWidgets", "QtGui", "QtCore")]
    arguments += ["-c", "-o", "panels.o", source]
    with open(os.path.join(folder, "compile_commands.json"), "w") as f:
        json.dump([{"directory": folder, "arguments": arguments, "file": source}], f, indent=1)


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
    widgets_folder(os.path.join(os.path.abspath(out), "widgets"))
    notes = os.path.join(out, "notes.txt")
    if not os.path.exists(notes):
        with open(notes, "w") as f:
            f.write("Notes on the panels\n\nNothing here is C or C++.\n" * 200)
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

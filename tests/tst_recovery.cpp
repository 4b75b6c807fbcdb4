// Unsaved edits kept in recovery journals: the program killed with SIGKILL
// and started again, the journal read back after every kind of edit, a
// journal cut in the middle of a write, and the journal going away once there
// is nothing left to recover.

#include "fixtures.h"

#include "editor/filechangedbar.h"
#include "editor/recoveryfile.h"
#include "editor/tsediteurchild.h"
#include "shell/tessalywindow.h"

#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

QString journalFolder(const QString &state)
{
    return state + QStringLiteral("/tessaly/recovery");
}

QStringList journalsIn(const QString &state)
{
    QStringList paths;
    for (const QFileInfo &info : QDir(journalFolder(state)).entryInfoList({"*.recovery"}, QDir::Files))
        paths.append(info.absoluteFilePath());
    return paths;
}

// Journals that hold at least one edit.
int journalsWithEdits(const QString &state)
{
    int count = 0;
    for (const QString &path : journalsIn(state)) {
        const std::optional<RecoveredDocument> document = readRecoveryFile(path, Platform::native());
        count += document && document->edits > 0;
    }
    return count;
}

QList<TsEditeurChild *> documentsOf(const TessalyWindow &window)
{
    QList<TsEditeurChild *> list;
    for (QMdiSubWindow *frame : window.findChild<QMdiArea *>()->subWindowList(QMdiArea::CreationOrder))
        list.append(qobject_cast<TsEditeurChild *>(frame->widget()));
    return list;
}

// The built program, run on its own state and configuration folders, typing
// what it is told through the driver preloaded into it.
struct Program
{
    QProcess process;

    void start(const QString &state, const QString &config, const QStringList &files, const QString &typed,
               const QString &untitled = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_STATE_HOME", state);
        environment.insert("XDG_CONFIG_HOME", config);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LD_PRELOAD", QStringLiteral(EDIT_DRIVER));
        // In the sanitizer build the runtime is then no longer the first
        // library; the program is killed, so its leaks are not its own.
        environment.insert("ASAN_OPTIONS",
                           environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0:detect_leaks=0");
        environment.insert("TESSALY_DRIVER_TYPE", typed);
        if (!untitled.isEmpty())
            environment.insert("TESSALY_DRIVER_NEW", untitled);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TESSALY_BUILD_DIR "/tessaly"), files);
    }

    // SIGKILL: nothing of the program runs after it.
    void kill()
    {
        process.kill();
        process.waitForFinished(10000);
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning)
            kill();
    }
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void killedAndRecovered();
    void offeredOne_data();
    void offeredOne();
    void liveProgramNotOffered();
    void staleLockRemoved();
    void journalFollowsEdits_data();
    void journalFollowsEdits();
    void cutJournal_data();
    void cutJournal();
    void fileChangedBeforeTheFirstWrite_data();
    void fileChangedBeforeTheFirstWrite();
    void journalGoes_data();
    void journalGoes();
    void largeDocument();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString state;
    QString config;
};

void TestRecovery::init()
{
    dir = std::make_unique<QTemporaryDir>();
    state = dir->filePath("state");
    config = dir->filePath("config");
    QDir().mkpath(config);
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
}

// Two files edited and an untitled document typed, the program killed five
// seconds after the last key would be too late for nothing: every edit is
// offered again and recovered exactly, the files on disk untouched.
void TestRecovery::killedAndRecovered()
{
    const QString first = dir->filePath("calculatorform.cpp");
    const QString second = dir->filePath("notes.txt");
    const QByteArray firstBytes = "#include \"calculatorform.h\"\n\nint main()\n{\n}\n";
    const QByteArray secondBytes = "caf\xe9 cr\xe8me\r\nsecond line\r\n"; // ISO 8859-1, CR LF
    writeFile(first, firstBytes);
    writeFile(second, secondBytes);
    {
        Program program;
        program.start(state, config, {first, second}, "// typed\nint x = 1;\n", "an untitled\nnote");
        QTRY_COMPARE_WITH_TIMEOUT(journalsWithEdits(state), 3, 20000);
        program.kill();
        QCOMPARE(program.process.exitStatus(), QProcess::CrashExit);
    }
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(readFile(second), secondBytes);
    const QStringList journals = journalsIn(state);

    AppFolder app;
    ModalHelper modal;
    QStringList rows;
    modal.answer("Recover All", [&](QWidget *dialog) {
        auto *list = dialog->findChild<QTreeWidget *>("recoveryList");
        // The lines that differ are counted by diff, in the background.
        QVERIFY(QTest::qWaitFor([&] { return list->findItems(QStringLiteral("…"), Qt::MatchExactly, 3).isEmpty(); }));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            rows.append(item->text(0) + " | " + item->text(1) + " | " + item->text(3) + " | " + item->text(4));
            QVERIFY(!item->text(2).isEmpty()); // the time of the last edit
        }
    });
    TessalyWindow window(app.dir.path(), QStringList(), app.dir.path());
    QVERIFY(modal.waitAnswered());
    QCOMPARE(modal.seen.value(0).title, QString("Recover Unsaved Edits"));
    rows.sort();
    const QString folder = QDir::toNativeSeparators(dir->path());
    QCOMPARE(rows, (QStringList{"calculatorform.cpp | " + folder + " | 2 | ", "document1.txt | (untitled) | 2 | ",
                                "notes.txt | " + folder + " | 2 | "}));

    QMap<QString, TsEditeurChild *> byName;
    for (TsEditeurChild *child : documentsOf(window))
        byName.insert(QFileInfo(child->documentFile()).fileName(), child);
    QCOMPARE(byName.size(), 3);
    QCOMPARE(byName["calculatorform.cpp"]->documentText(), "// typed\nint x = 1;\n" + QString::fromLatin1(firstBytes));
    QCOMPARE(byName["notes.txt"]->documentText(), QString("// typed\nint x = 1;\ncafé crème\nsecond line\n"));
    QCOMPARE(byName["notes.txt"]->documentFormat().encoding, QStringConverter::Latin1);
    QCOMPARE(byName["notes.txt"]->documentFormat().lineEnd, LineEnd::CrLf);
    QString untitledName;
    for (const QString &name : byName.keys())
        if (name.startsWith("document"))
            untitledName = name;
    QVERIFY(!untitledName.isEmpty());
    QCOMPARE(byName[untitledName]->documentText(), QString("an untitled\nnote"));
    for (TsEditeurChild *child : std::as_const(byName))
        QVERIFY(child->isWindowModified());
    // The disk holds what it held until the user saves.
    QCOMPARE(readFile(first), firstBytes);
    QCOMPARE(readFile(second), secondBytes);
    // The old journals give way to the documents' own.
    RecoveryJournal::waitForWrites();
    for (const QString &journal : journals)
        QVERIFY2(!QFile::exists(journal), qPrintable(journal));

    // Saved, the recovered file is on disk in its own encoding and line ends.
    byName["notes.txt"]->saveDocument();
    QCOMPARE(readFile(second), QByteArray("// typed\r\nint x = 1;\r\n") + secondBytes);
}

void TestRecovery::offeredOne_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("changedSince"); // another program changed the file after the crash
    QTest::newRow("Recover") << "Recover" << false;
    QTest::newRow("Recover, the file changed since") << "Recover" << true;
    QTest::newRow("Discard") << "Discard" << false;
}

void TestRecovery::offeredOne()
{
    QFETCH(QString, button);
    QFETCH(bool, changedSince);
    const QString file = dir->filePath("main.cpp");
    writeFile(file, "int main()\n{\n    return 0;\n}\n");
    {
        Program program;
        program.start(state, config, {file}, "// mine\n");
        QTRY_COMPARE_WITH_TIMEOUT(journalsWithEdits(state), 1, 20000);
        program.kill();
    }
    const QString journal = journalsIn(state).value(0);
    if (changedSince)
        writeFile(file, "int main()\n{\n    return 1;\n}\n");
    const QByteArray onDisk = readFile(file);

    AppFolder app;
    ModalHelper modal;
    QString note;
    QString name;
    modal.answer(button, [&](QWidget *dialog) {
        const QTreeWidgetItem *item = dialog->findChild<QTreeWidget *>("recoveryList")->topLevelItem(0);
        name = item->text(0);
        note = item->text(4);
        QVERIFY(dialog->findChild<QPushButton *>("recoverAllButton")->isHidden());
    });
    TessalyWindow window(app.dir.path(), QStringList(), app.dir.path());
    QVERIFY(modal.waitAnswered());
    QCOMPARE(name, QString("main.cpp"));
    QCOMPARE(note, changedSince ? QString("Changed on disk since") : QString());
    RecoveryJournal::waitForWrites();
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(readFile(file), onDisk);
    const QList<TsEditeurChild *> documents = documentsOf(window);
    if (button == "Discard") {
        QVERIFY(documents.isEmpty());
        QCOMPARE(journalsIn(state), QStringList());
        return;
    }
    QCOMPARE(documents.size(), 1);
    // What was recovered is the text as it was edited, whatever the disk holds now.
    QCOMPARE(documents.at(0)->documentText(), QString("// mine\nint main()\n{\n    return 0;\n}\n"));
    QVERIFY(documents.at(0)->isWindowModified());
}

// Two programs at once: neither offers the other's live documents.
void TestRecovery::liveProgramNotOffered()
{
    const QString file = dir->filePath("live.txt");
    writeFile(file, "live\n");
    Program program;
    program.start(state, config, {file}, "edit ");
    QTRY_COMPARE_WITH_TIMEOUT(journalsWithEdits(state), 1, 20000);
    QCOMPARE(orphanedRecoveryFiles(), QStringList());
    program.kill();
    QCOMPARE(orphanedRecoveryFiles(), journalsIn(state));
}

// A program killed with nothing to recover leaves only its lock, which the
// next start removes.
void TestRecovery::staleLockRemoved()
{
    Program program;
    program.start(state, config, {}, QString());
    const QString lock = journalFolder(state) + "/" + QString::number(program.process.processId()) + "-";
    auto locksOfProgram = [&] {
        QStringList found;
        for (const QFileInfo &info : QDir(journalFolder(state)).entryInfoList({"*.lock"}, QDir::Files))
            if (info.absoluteFilePath().startsWith(lock))
                found.append(info.absoluteFilePath());
        return found;
    };
    QTRY_COMPARE_WITH_TIMEOUT(locksOfProgram().size(), 1, 20000);
    program.kill();
    QCOMPARE(orphanedRecoveryFiles(), QStringList());
    QCOMPARE(locksOfProgram(), QStringList());
}

void TestRecovery::journalFollowsEdits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edits");
    // Each letter an edit: t types, r Return, b Backspace, d Delete, o types
    // in overwrite mode, a replaces all, p pastes lines, u undoes, y redoes,
    // e goes to the end, h to the start.
    QTest::newRow("typing") << QByteArray("one\ntwo\n") << "ttrtt";
    QTest::newRow("deleting") << QByteArray("one\ntwo\nthree\n") << "ddbdedb";
    QTest::newRow("overwrite") << QByteArray("abcdef\n") << "oooe";
    QTest::newRow("all replaced") << QByteArray("one\ntwo\n") << "at";
    QTest::newRow("lines pasted") << QByteArray("one\ntwo\n") << "ptep";
    QTest::newRow("undo and redo") << QByteArray("one\ntwo\n") << "ttpuuyt";
    QTest::newRow("ISO 8859-1, CR LF") << QByteArray("caf\xe9\r\nna\xefve\r\n") << "tdrt";
    QTest::newRow("untitled") << QByteArray() << "ttrpt";
}

void TestRecovery::journalFollowsEdits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edits);
    TsEditeurChild child("UTF-8");
    if (bytes.isEmpty()) {
        child.newDocument();
    } else {
        const QString path = dir->filePath("edited.txt");
        writeFile(path, bytes);
        QVERIFY(child.loadDocument(path));
    }
    child.show();
    for (QChar edit : edits) {
        QTextCursor cursor = child.textCursor();
        switch (edit.toLatin1()) {
        case 't': {
            QTest::keyClicks(&child, "x ");
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("é"));
            QApplication::sendEvent(&child, &key);
            break;
        }
        case 'r': QTest::keyClick(&child, Qt::Key_Return); break;
        case 'b': QTest::keyClick(&child, Qt::Key_Backspace); break;
        case 'd': QTest::keyClick(&child, Qt::Key_Delete); break;
        case 'o':
            child.setOverwriteMode(true);
            QTest::keyClicks(&child, "XY");
            child.setOverwriteMode(false);
            break;
        case 'a': child.selectAll(); QTest::keyClicks(&child, "all"); break;
        case 'p': child.insertPlainText("pasted\nlines\n"); break;
        case 'u': child.document()->undo(); break;
        case 'y': child.document()->redo(); break;
        case 'e': child.moveCursor(QTextCursor::End); break;
        case 'h': child.moveCursor(QTextCursor::Start); break;
        }
    }
    QVERIFY(child.isWindowModified());
    child.flushRecovery();
    RecoveryJournal::waitForWrites();
    const std::optional<RecoveredDocument> recovered = readRecoveryFile(child.recoveryFile(), Platform::native());
    QVERIFY(recovered);
    QVERIFY(!recovered->cut);
    QCOMPARE(recovered->text, child.documentText());
    QCOMPARE(recovered->header.format, child.documentFormat());
}

void TestRecovery::cutJournal_data()
{
    // The last record is one key's: 8 bytes of length and checksum, then 39.
    QTest::addColumn<int>("kept"); // of its bytes; -1: all, one of them changed
    QTest::newRow("in the record's length") << 2;
    QTest::newRow("in the record's text") << 20;
    QTest::newRow("its last byte missing") << 46;
    QTest::newRow("a byte changed") << -1;
}

// A write cut in the middle, or damaged, leaves the copy of the last whole one.
void TestRecovery::cutJournal()
{
    QFETCH(int, kept);
    const QString path = dir->filePath("cut.txt");
    writeFile(path, "first line\n");
    TsEditeurChild child("UTF-8");
    QVERIFY(child.loadDocument(path));
    QTest::keyClicks(&child, "good ");
    child.flushRecovery();
    RecoveryJournal::waitForWrites();
    const QString good = child.documentText();
    QTest::keyClicks(&child, "lost");
    child.flushRecovery();
    RecoveryJournal::waitForWrites();
    const QString journal = child.recoveryFile();
    QByteArray bytes = readFile(journal);
    const qsizetype last = bytes.size() - 47;
    QCOMPARE(int(quint8(bytes.at(last))), 39);
    if (kept >= 0)
        bytes.truncate(last + kept);
    else
        bytes[last + 30] = char(bytes.at(last + 30) ^ 0x55);
    writeFile(journal, bytes);

    const std::optional<RecoveredDocument> recovered = readRecoveryFile(journal, Platform::native());
    QVERIFY(recovered);
    QVERIFY(recovered->cut);
    // Every key before the last one.
    QCOMPARE(recovered->text, QString("good losfirst line\n"));
    QVERIFY(recovered->text.startsWith(good.chopped(QString("first line\n").size())));
}

void TestRecovery::fileChangedBeforeTheFirstWrite_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("rewritten") << false;
    QTest::newRow("removed") << true;
}

// The file changes on disk between the first edit and the journal's first
// write: the edits stay on disk all the same, without waiting for another key.
void TestRecovery::fileChangedBeforeTheFirstWrite()
{
    QFETCH(bool, removed);
    const QString path = dir->filePath("changed.txt");
    writeFile(path, "int a;\n");
    TsEditeurChild child("UTF-8");
    QVERIFY(child.loadDocument(path));
    QTest::keyClicks(&child, "mine ");
    if (removed)
        QVERIFY(QFile::remove(path));
    else
        writeFile(path, "int changed;\nby another program\n");
    QTRY_VERIFY(!child.fileChangedBar()->isHidden());
    RecoveryJournal::waitForWrites();
    QVERIFY(!child.recoveryFile().isEmpty());
    const std::optional<RecoveredDocument> recovered = readRecoveryFile(child.recoveryFile(), Platform::native());
    QVERIFY(recovered);
    QCOMPARE(recovered->text, QString("mine int a;\n"));
    // What the file was when the edits began, for the recovery to tell it changed since.
    QVERIFY(recovered->base.exists);
    QVERIFY(recovered->base != diskStamp(path));
}

void TestRecovery::journalGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("saved") << "saved";
    QTest::newRow("closed without saving") << "closed";
    QTest::newRow("edits undone") << "undone";
    QTest::newRow("preference off") << "off";
    QTest::newRow("program ends") << "ends";
}

void TestRecovery::journalGoes()
{
    QFETCH(QString, how);
    const QString path = dir->filePath("goes.txt");
    writeFile(path, "text\n");
    AppFolder app;
    auto window = std::make_unique<TessalyWindow>(app.dir.path(), QStringList{path}, app.dir.path());
    TsEditeurChild *child = documentsOf(*window).value(0);
    QVERIFY(child);
    QTest::keyClicks(child, "more ");
    child->flushRecovery();
    RecoveryJournal::waitForWrites();
    const QString journal = child->recoveryFile();
    QVERIFY(QFile::exists(journal));

    ModalHelper modal;
    if (how == "saved") {
        QVERIFY(child->saveDocument());
    } else if (how == "closed") {
        modal.answer("No");
        qobject_cast<QMdiSubWindow *>(child->parentWidget())->close();
        QVERIFY(modal.waitAnswered());
    } else if (how == "undone") {
        while (child->document()->isModified())
            child->document()->undo();
    } else if (how == "off") {
        child->setRecoveryEnabled(false);
        QTest::keyClicks(child, "no journal");
    } else {
        window.reset();
    }
    RecoveryJournal::waitForWrites();
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(journalsIn(state), QStringList());
    QCOMPARE(readFile(path), how == "saved" ? QByteArray("more text\n") : QByteArray("text\n"));
}

// A document of 10 MB: its journal starts from a copy of its file made by
// the writer's thread, and the editor takes keys meanwhile.
void TestRecovery::largeDocument()
{
    const QString path = dir->filePath("large.cpp");
    QByteArray bytes;
    const QByteArray line = "    int value = compute(alpha, beta, gamma) + 42; // a comment to make it long\n";
    while (bytes.size() < 10 * 1024 * 1024)
        bytes += line;
    writeFile(path, bytes);
    TsEditeurChild child("UTF-8");
    QVERIFY(child.loadDocument(path));
    QVERIFY(child.finishLoading());
    child.show();
    child.moveCursor(QTextCursor::End);
    QTest::keyClicks(&child, "// end");
    child.flushRecovery();
    // Typed while the copy is written.
    QTest::keyClicks(&child, " more");
    QVERIFY(child.documentText().endsWith("// end more"));
    child.flushRecovery();
    RecoveryJournal::waitForWrites();
    const std::optional<RecoveredDocument> recovered = readRecoveryFile(child.recoveryFile(), Platform::native());
    QVERIFY(recovered);
    QVERIFY(recovered->text == child.documentText());
    QCOMPARE(readFile(path), bytes);
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"

/*
 * Compiles a small Qt program with g++, stops it under gdb and checks what the printers script
 * makes of its variables. The program is built and run to a breakpoint once, and the locals read
 * there are kept for the tests that follow: their shown values are compared, their handles are
 * used to ask gdb for children, and a ValuesModel is filled with them. The last test lets the same
 * process run on to a second breakpoint, so the tests share one live gdb session and depend on
 * their order.
 */
#include "debugger/gdbbackend.h"
#include "debugger/valuesmodel.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Tessaly's pretty-printers of Qt 6 values, read by the real gdb from a
// program built here against Qt Core: what the Locals dock shows of each.
class TestQtPrinters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void values_data();
    void values();
    void children_data();
    void children();
    void localsModel();
    // Qt Test runs the slots in the order they are declared. This one resumes the program, after
    // which the locals and handles read at the first stop no longer describe where it stands, so
    // tests that use them belong above it.
    void objectArgument();
    void cleanupTestCase();

private:
    // Holds the source, the printers script and the built program. Members are destroyed in
    // reverse order, so the folder outlives the backend declared below it.
    QTemporaryDir dir;
    std::unique_ptr<GdbBackend> backend;
    // The locals of main at the @stop line, filled by initTestCase and only read afterwards. Their
    // handles mean something only to the backend that gave them.
    QList<DebugValue> locals;
};

namespace {

// The program under test. The literal is raw, so escapes such as \xc3 reach g++ as written and a
// \n inside a string does not count as a line when breakpoints are placed. The @stop and @argument
// markers are searched for by text, so each must appear once, on the line to stop at. Variable
// names are the keys the data rows look up.
const char source[] = R"cpp(#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdio>

static int nameLength(QObject *object)
{
    return int(object->objectName().size()); // @argument
}

int main()
{
    QString empty;
    QString text = QString::fromUtf8("h\xc3\xa9llo \xf0\x9f\x98\x80");
    QByteArray bytes("a\0b", 3);
    QStringList names{QStringLiteral("one"), QStringLiteral("two")};
    QList<int> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers << i;
    QMap<QString, int> map{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}};
    QHash<QString, int> hash{{QStringLiteral("x"), 7}};
    QVariant number(42);
    QVariant string(QStringLiteral("v\u00e9"));
    QObject object;
    QObject named;
    named.setObjectName(QString::fromUtf8("n\xc3\xa9med"));
    QObject *namedPointer = &named;
    QObject *noObject = nullptr;
    QObject *notAnObject = reinterpret_cast<QObject *>(&numbers);
    QPointer<QObject> pointer(&object);
    QPointer<QObject> none;
    QSharedPointer<int> shared(new int(5));
    std::printf("%d\n", int(text.size())); // @stop
    std::printf("%d\n", nameLength(namedPointer));
    return 0;
}
)cpp";

} // namespace

void TestQtPrinters::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pkg-config")).isEmpty())
        QSKIP("gdb or pkg-config is not installed");
    QFile file(dir.filePath(QStringLiteral("values.cpp")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source);
    file.close();
    // The script is embedded as a Qt resource, which gdb cannot open, so it is given a real file.
    QVERIFY(QFile::copy(QStringLiteral(":/gdb/qt6printers.py"), dir.filePath(QStringLiteral("qt6printers.py"))));

    QProcess flags;
    flags.start(QStringLiteral("pkg-config"), {QStringLiteral("--cflags"), QStringLiteral("--libs"), QStringLiteral("Qt6Core")});
    QVERIFY(flags.waitForFinished(30000));
    // Debug information and no optimisation keep every local readable at the stop. Qt builds
    // commonly require position-independent code from the programs that use them.
    QStringList arguments{QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-fPIC"), QStringLiteral("values.cpp"),
                          QStringLiteral("-o"), QStringLiteral("values")};
    // The flags come after values.cpp because a linker may drop a library named before the code
    // that needs it. Simplifying first turns the closing newline into a space, so it does not
    // stick to the last flag.
    arguments << QString::fromLocal8Bit(flags.readAllStandardOutput()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QProcess gxx;
    gxx.setWorkingDirectory(dir.path());
    gxx.start(QStringLiteral("g++"), arguments);
    QVERIFY(gxx.waitForFinished(120000));
    QVERIFY2(gxx.exitCode() == 0, gxx.readAllStandardError().constData());

    // One stop, read once: the rows below look at its locals.
    backend = std::make_unique<GdbBackend>();
    backend->setStartupScripts({dir.filePath(QStringLiteral("qt6printers.py"))});
    const int line = int(QByteArray(source).left(QByteArray(source).indexOf("// @stop")).count('\n')) + 1;
    // The spy exists before the start, so a stop reported early is not missed.
    QSignalSpy stops(backend.get(), &DebuggerBackend::stopped);
    backend->start({QStringLiteral("gdb"), dir.filePath(QStringLiteral("values")), {}, dir.path(),
                   QProcess::systemEnvironment()},
                  {{1, dir.filePath(QStringLiteral("values.cpp")), line, true, {}}});
    QVERIFY(stops.wait(30000));
    bool answered = false;
    backend->requestLocals(0, [this, &answered](const QList<DebugValue> &values) {
        locals = values;
        answered = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
}

void TestQtPrinters::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty QString") << "empty" << "\"\"";
    QTest::newRow("QString with é and an emoji") << "text" << QString::fromUtf8("u\"héllo 😀\"");
    // The zero byte shows as the octal escape \000, and the b after it proves that the value is
    // not cut at the first zero.
    QTest::newRow("QByteArray with a zero byte") << "bytes" << "\"a\\000b\"";
    QTest::newRow("QVariant of an int") << "number" << "QVariant(int, 42)";
    QTest::newRow("QVariant of a QString") << "string" << QString::fromUtf8("QVariant(QString, u\"vé\")");
    QTest::newRow("QPointer to nothing") << "none" << "(null)";
    // Addresses differ from run to run: "0x" stands for any.
    QTest::newRow("QPointer to an object") << "pointer" << "QPointer to 0x";
    QTest::newRow("QSharedPointer") << "shared" << "QSharedPointer to 0x (strong 1)";
    // Containers say what they hold before they are expanded.
    // A QObject's name is asked of the program; an address that holds no
    // QObject shows nothing more than itself.
    QTest::newRow("QObject with a name") << "named" << QString::fromUtf8("objectName: n\u00e9med");
    QTest::newRow("QObject without a name") << "object" << "{...}";
    QTest::newRow("pointer to a QObject") << "namedPointer" << QString::fromUtf8("0x (objectName: n\u00e9med)");
    // A null pointer prints as 0x0, which the test's address pattern also shortens to "0x".
    QTest::newRow("null QObject pointer") << "noObject" << "0x";
    QTest::newRow("pointer to no QObject") << "notAnObject" << "0x";
    QTest::newRow("QList<int> of 1,000, closed") << "numbers" << "QList<int> of 1000";
    QTest::newRow("QStringList, closed") << "names" << "QList<QString> of 2";
}

void TestQtPrinters::values()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // Every local passed on the way is collected, so that a name that is not found fails with the
    // list of what gdb did report.
    QStringList all;
    for (const DebugValue &value : std::as_const(locals)) {
        all << value.name + QLatin1Char('=') + value.value;
        if (value.name == name) {
            QString read = value.value;
            // Drops the digits that change between runs: "QSharedPointer to 0x55d0 (strong 1)"
            // becomes "QSharedPointer to 0x (strong 1)", and the rest is still compared exactly.
            read.replace(QRegularExpression(QStringLiteral("0x[0-9a-f]+")), QStringLiteral("0x"));
            QCOMPARE(read, shown);
            return;
        }
    }
    QFAIL(qPrintable(all.join(QLatin1Char('\n'))));
}

void TestQtPrinters::children_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("first"); // the values of the first children

    QTest::newRow("QStringList") << "names" << 2 << QStringList{"u\"one\"", "u\"two\""};
    QTest::newRow("QList<int> of 1,000") << "numbers" << 1000 << QStringList{"0", "1", "2"};
    // A map's children come as key, value, key, value.
    QTest::newRow("QMap<QString, int>") << "map" << 4 << QStringList{"u\"a\"", "1", "u\"b\"", "2"};
    // One entry gives two children, its key and its value.
    QTest::newRow("QHash<QString, int>") << "hash" << 2 << QStringList{"u\"x\"", "7"};
}

void TestQtPrinters::children()
{
    QFETCH(QString, name);
    QFETCH(int, count);
    QFETCH(QStringList, first);

    QString handle;
    for (const DebugValue &value : std::as_const(locals)) {
        if (value.name == name)
            handle = value.handle;
    }
    // Fails both for a name that is not among the locals and for a value that came without a
    // handle to expand.
    QVERIFY2(!handle.isEmpty(), qPrintable(name));
    QList<DebugValue> children;
    bool answered = false;
    backend->requestChildren(handle, [&](const QList<DebugValue> &list) {
        children = list;
        answered = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
    QCOMPARE(children.size(), count);
    QStringList values;
    // Only the leading children are compared: three of the 1,000 for the list of numbers, whose
    // full count is checked above.
    for (qsizetype i = 0; i < first.size() && i < children.size(); ++i)
        values << children.at(i).value;
    QCOMPARE(values, first);
}

// The Locals model asks for a container's children only when expanded, and
// marks what changed since the last stop in the same function.
void TestQtPrinters::localsModel()
{
    ValuesModel model;
    model.setBackend(backend.get());
    model.setValues(locals, QStringLiteral("main"));
    QModelIndex numbers;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == QLatin1String("numbers"))
            numbers = model.index(row, 0);
    }
    QVERIFY(numbers.isValid());
    QVERIFY(model.hasChildren(numbers));
    // Expandable yet still empty: hasChildren must answer from the value itself, before anything
    // is fetched, or a view would offer no way to expand it.
    QCOMPARE(model.rowCount(numbers), 0);
    QVERIFY(model.canFetchMore(numbers));
    model.fetchMore(numbers);
    QVERIFY(!model.canFetchMore(numbers)); // asked once
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(numbers), 1000, 20000);
    // Row 999 holds 999 because the program fills the list with its own indexes. Column 1 is the
    // value and column 2 the type.
    QCOMPARE(model.index(999, 1, numbers).data().toString(), QStringLiteral("999"));
    QCOMPARE(model.index(0, 2, numbers).data().toString(), QStringLiteral("int"));

    // A second stop is imitated with an edited copy, 42 turned into 43, so the program stays where
    // it is and exactly one row should be marked.
    QList<DebugValue> next = locals;
    for (DebugValue &value : next) {
        if (value.name == QLatin1String("number"))
            value.value = QStringLiteral("QVariant(int, 43)");
    }
    model.setValues(next, QStringLiteral("main"));
    QStringList changed;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.changed(model.index(row, 0)))
            changed << model.index(row, 0).data().toString();
    }
    QCOMPARE(changed, QStringList{QStringLiteral("number")});
    QCOMPARE(model.rowCount(model.index(0, 0)), 0); // children asked again only when expanded again
    // The same names in another function are other values.
    model.setValues(locals, QStringLiteral("elsewhere"));
    for (int row = 0; row < model.rowCount(); ++row)
        QVERIFY(!model.changed(model.index(row, 0)));
}

// A stop in a function taking a QObject pointer: gdb prints the frame's
// arguments with the printers, where no call into the program is made, and
// Locals then shows the object's name.
void TestQtPrinters::objectArgument()
{
    const int line = int(QByteArray(source).left(QByteArray(source).indexOf("// @argument")).count('\n')) + 1;
    QSignalSpy stops(backend.get(), &DebuggerBackend::stopped);
    backend->setBreakpoint({2, dir.filePath(QStringLiteral("values.cpp")), line, true, {}});
    backend->continueRun();
    QVERIFY(stops.wait(30000));
    QCOMPARE(backend->state(), DebuggerBackend::State::Stopped);
    // Asked twice at the same stop: reading the name once must not spoil the next answer.
    for (int round = 0; round < 2; ++round) {
        QList<DebugValue> values;
        bool answered = false;
        backend->requestLocals(0, [&](const QList<DebugValue> &list) {
            values = list;
            answered = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        // The function has its parameter and no other variable.
        QCOMPARE(values.size(), 1);
        QString read = values.at(0).value;
        read.replace(QRegularExpression(QStringLiteral("0x[0-9a-f]+")), QStringLiteral("0x"));
        QCOMPARE(read, QString::fromUtf8("0x (objectName: n\u00e9med)"));
    }
}

void TestQtPrinters::cleanupTestCase()
{
    // Ends the session while the folder still exists. If the tests were skipped there is no
    // backend, and resetting an empty pointer does nothing.
    backend.reset();
}

// A core application is enough: the model is read directly, with no view, and the event loop
// delivers gdb's answers.
QTEST_GUILESS_MAIN(TestQtPrinters)
#include "tst_qtprinters.moc"

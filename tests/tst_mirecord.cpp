/*
 * Checks how lines of gdb's machine interface are read into records and how a stream of bytes is
 * cut into such lines. The table of parse() goes through Mi::parseLine, and lookup() then walks
 * the resulting MiValue tree along dotted paths; cString() and quotedReadsBack() test the string
 * syntax by itself, in both directions. The last two tests feed a MiReader and drain it with
 * next(), watching what it still holds through pending(). Qt Test pairs a function named with
 * _data with the test of the same name and runs that test once for each row.
 */
#include "debugger/mirecord.h"

#include <QTest>

// The lines below were written by gdb 13.1 (Debian 13.1-3) running
// `gdb --interpreter=mi3` on small programs.
class TestMiRecord : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void cString_data();
    void cString();
    void quotedReadsBack();
    void pieces();
    void longLineIsCut();
};

// Registers the enum with Qt's meta-type system, through which the "type" column is stored and
// fetched. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(MiRecord::Type)

namespace {

// "frame.args.0.value": fields by name, list items by index.
MiValue lookup(const MiValue &root, const QString &path)
{
    // A pointer, since it is set anew at each step of the path; a reference could not be.
    const MiValue *value = &root;
    for (const QString &part : path.split(QLatin1Char('.'))) {
        bool isIndex = false;
        // toInt() decides by the text alone: "0" is an index, "thread-groups" a name. A field
        // whose name is a plain number could not be reached by such a path.
        const int index = part.toInt(&isIndex);
        // The view points into the temporary made by toLatin1(), which lives until the end of this
        // statement, so the lookup must stay in the same expression. Steps that lead nowhere are
        // expected to give an absent value: the row "list of results" asks for "stack.2" in a list
        // of two.
        value = isIndex ? &value->at(index) : &(*value)[QLatin1StringView(part.toLatin1())];
    }
    return *value;
}

} // namespace

// A token of -1 means that the line had none. Result, Exec and Notify rows fill className and
// leave text empty; stream rows do the reverse, and lines that are no record put their whole text
// into text.
void TestMiRecord::parse_data()
{
    using T = MiRecord::Type;
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<MiRecord::Type>("type");
    QTest::addColumn<qint64>("token");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("text");
    // "path=value" for the fields that must be there; "path" alone must be absent.
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("prompt") << QByteArray("(gdb) ") << T::Prompt << qint64(-1) << "" << "" << QStringList();
    // "msg" has no equals sign, so parse() checks that a bare "done" carries no such field.
    QTest::newRow("done") << QByteArray("1^done") << T::Result << qint64(1) << "done" << "" << QStringList{"msg"};
    QTest::newRow("running") << QByteArray("6^running") << T::Result << qint64(6) << "running" << ""
                             << QStringList();
    // The text between R"mi( and )mi" is taken as it stands, so the backslashes are those on the
    // wire. The expected string is an ordinary literal and holds the quotes without them.
    QTest::newRow("error with an escaped quote")
        << QByteArray(R"mi(12^error,msg="No symbol \"s\" in current context.")mi") << T::Result << qint64(12)
        << "error" << "" << QStringList{"msg=No symbol \"s\" in current context."};
    QTest::newRow("error with a code")
        << QByteArray(R"mi(17^error,msg="Undefined MI command: bogus-command",code="undefined-command")mi")
        << T::Result << qint64(17) << "error" << ""
        << QStringList{"msg=Undefined MI command: bogus-command", "code=undefined-command"};
    QTest::newRow("answer without a token") << QByteArray("^running") << T::Result << qint64(-1) << "running"
                                            << "" << QStringList();
    QTest::newRow("exit") << QByteArray("19^exit") << T::Result << qint64(19) << "exit" << "" << QStringList();
    // The delimiter "mi" is needed here: twice(int)" contains a bracket followed by a quote, which
    // would end a plain R"( literal. "bkpt.pending" must be absent, as opposed to the next row.
    QTest::newRow("breakpoint inserted")
        << QByteArray(R"mi(3^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="0x0000000000001140",func="twice(int)",file="t.cpp",fullname="/tmp/dbg/t.cpp",line="6",thread-groups=["i1"],times="0",original-location="t.cpp:6"})mi")
        << T::Result << qint64(3) << "done" << ""
        << QStringList{"bkpt.number=1", "bkpt.line=6", "bkpt.fullname=/tmp/dbg/t.cpp", "bkpt.thread-groups.0=i1",
                       "bkpt.original-location=t.cpp:6", "bkpt.pending"};
    // A breakpoint whose file is not known yet has an address of <PENDING> and no line, so code
    // that reads the line must cope with its absence.
    QTest::newRow("breakpoint pending")
        << QByteArray(R"mi(4^done,bkpt={number="1",type="breakpoint",disp="keep",enabled="y",addr="<PENDING>",pending="nosuch.cpp:3",times="0",original-location="nosuch.cpp:3"})mi")
        << T::Result << qint64(4) << "done" << ""
        << QStringList{"bkpt.addr=<PENDING>", "bkpt.pending=nosuch.cpp:3", "bkpt.line"};
    // Nested three deep: frame is a tuple, args a list in it, and its item 0 a tuple again.
    // "frame.args.1" checks that the list ends after one argument.
    QTest::newRow("breakpoint hit")
        << QByteArray(R"mi(*stopped,reason="breakpoint-hit",disp="keep",bkptno="1",frame={addr="0x0000555555555140",func="twice",args=[{name="v",value="1"}],file="t.cpp",fullname="/tmp/dbg/t.cpp",line="6",arch="i386:x86-64"},thread-id="1",stopped-threads="all",core="0")mi")
        << T::Exec << qint64(-1) << "stopped" << ""
        << QStringList{"reason=breakpoint-hit", "bkptno=1", "frame.func=twice", "frame.args.0.name=v",
                       "frame.args.0.value=1", "frame.args.1", "frame.line=6", "thread-id=1"};
    QTest::newRow("end of a step")
        << QByteArray(R"mi(*stopped,reason="end-stepping-range",frame={addr="0x0000555555555148",func="twice",args=[{name="v",value="1"}],file="t.cpp",fullname="/tmp/dbg/t.cpp",line="7",arch="i386:x86-64"},thread-id="1",stopped-threads="all",core="7")mi")
        << T::Exec << qint64(-1) << "stopped" << ""
        << QStringList{"reason=end-stepping-range", "frame.line=7"};
    QTest::newRow("function finished")
        << QByteArray(R"mi(*stopped,reason="function-finished",frame={addr="0x000055555555517f",func="main",args=[{name="argc",value="1"},{name="argv",value="0x7fffffffe548"}],file="t.cpp",fullname="/tmp/dbg/t.cpp",line="13",arch="i386:x86-64"},gdb-result-var="$1",return-value="2",thread-id="1",stopped-threads="all",core="7")mi")
        << T::Exec << qint64(-1) << "stopped" << ""
        << QStringList{"reason=function-finished", "frame.args.1.name=argv", "return-value=2", "gdb-result-var=$1"};
    QTest::newRow("signal")
        << QByteArray(R"mi(*stopped,reason="signal-received",signal-name="SIGSEGV",signal-meaning="Segmentation fault",frame={addr="0x00005555555551b5",func="main",args=[{name="argc",value="2"},{name="argv",value="0x7fffffffe538"}],file="t.cpp",fullname="/tmp/dbg/t.cpp",line="15",arch="i386:x86-64"},thread-id="1",stopped-threads="all",core="9")mi")
        << T::Exec << qint64(-1) << "stopped" << ""
        << QStringList{"signal-name=SIGSEGV", "signal-meaning=Segmentation fault", "frame.line=15"};
    // Values stay text, so the leading zero of "03" must survive; a number would lose it.
    QTest::newRow("exited with a code") << QByteArray(R"mi(*stopped,reason="exited",exit-code="03")mi") << T::Exec
                                        << qint64(-1) << "stopped" << "" << QStringList{"exit-code=03"};
    QTest::newRow("exited normally") << QByteArray(R"mi(*stopped,reason="exited-normally")mi") << T::Exec << qint64(-1)
                                     << "stopped" << "" << QStringList{"reason=exited-normally", "exit-code"};
    QTest::newRow("exited by a signal")
        << QByteArray(R"mi(*stopped,reason="exited-signalled",signal-name="SIGSEGV",signal-meaning="Segmentation fault")mi")
        << T::Exec << qint64(-1) << "stopped" << "" << QStringList{"reason=exited-signalled", "signal-name=SIGSEGV"};
    QTest::newRow("running all") << QByteArray(R"mi(*running,thread-id="all")mi") << T::Exec << qint64(-1) << "running"
                                 << "" << QStringList{"thread-id=all"};
    QTest::newRow("thread group exited")
        << QByteArray(R"mi(=thread-group-exited,id="i1",exit-code="0")mi") << T::Notify << qint64(-1)
        << "thread-group-exited" << "" << QStringList{"id=i1", "exit-code=0"};
    QTest::newRow("thread group started")
        << QByteArray(R"mi(=thread-group-started,id="i1",pid="4607")mi") << T::Notify << qint64(-1)
        << "thread-group-started" << "" << QStringList{"pid=4607"};
    QTest::newRow("thread created") << QByteArray(R"mi(=thread-created,id="1",group-id="i1")mi") << T::Notify
                                    << qint64(-1) << "thread-created" << "" << QStringList{"id=1", "group-id=i1"};
    QTest::newRow("breakpoint modified")
        << QByteArray(R"mi(=breakpoint-modified,bkpt={number="2",type="breakpoint",disp="keep",enabled="y",addr="0x0000555555555140",func="twice(int)",file="t.cpp",fullname="/tmp/dbg/t.cpp",line="6",thread-groups=["i1"],times="1",original-location="t.cpp:2"})mi")
        << T::Notify << qint64(-1) << "breakpoint-modified" << ""
        << QStringList{"bkpt.number=2", "bkpt.line=6", "bkpt.times=1", "bkpt.original-location=t.cpp:2"};
    QTest::newRow("list of ranges")
        << QByteArray(R"mi(=library-loaded,id="/lib64/ld-linux-x86-64.so.2",target-name="/lib64/ld-linux-x86-64.so.2",host-name="/lib64/ld-linux-x86-64.so.2",symbols-loaded="0",thread-group="i1",ranges=[{from="0x00007ffff7fcb060",to="0x00007ffff7ff0111"}])mi")
        << T::Notify << qint64(-1) << "library-loaded" << ""
        << QStringList{"ranges.0.from=0x00007ffff7fcb060", "ranges.0.to=0x00007ffff7ff0111", "ranges.1"};
    // The items of this list are themselves named, both "frame". An index steps straight into the
    // value, so "stack.1.func" needs no "frame" in between, while the name finds the first of
    // them, the one with level 0.
    QTest::newRow("list of results")
        << QByteArray(R"mi(7^done,stack=[frame={level="0",addr="0x0000555555555140",func="twice",file="t.cpp",fullname="/tmp/dbg/t.cpp",line="6",arch="i386:x86-64"},frame={level="1",addr="0x000055555555517f",func="main",file="t.cpp",fullname="/tmp/dbg/t.cpp",line="13",arch="i386:x86-64"}])mi")
        << T::Result << qint64(7) << "done" << ""
        << QStringList{"stack.0.func=twice", "stack.1.func=main", "stack.1.line=13", "stack.frame.level=0",
                       "stack.2"};
    // One layer of escapes is taken off, not two. The bytes \303\251 become é, and \\\"q\\\"
    // becomes \"q\" with its backslashes, since the value is itself a C string as gdb prints it.
    // Likewise \\n ends up as a backslash and an n, not as a line break.
    QTest::newRow("values, UTF-8 in octal, escapes inside")
        << QByteArray(R"mi(15^done,variables=[{name="argc",arg="1",value="1"},{name="argv",arg="1",value="0x7fffffffe548"},{name="s",value="0x555555556004 \"h\303\251llo \\\"q\\\"\\n\""},{name="p",value="{x = 1, y = 2}"},{name="a",value="2"}])mi")
        << T::Result << qint64(15) << "done" << ""
        << QStringList{"variables.2.name=s", QString::fromUtf8("variables.2.value=0x555555556004 \"h\xc3\xa9llo \\\"q\\\"\\n\""),
                       "variables.3.value={x = 1, y = 2}", "variables.4.name=a"};
    QTest::newRow("variable object")
        << QByteArray(R"mi(7^done,name="var1",numchild="1",value="{...}",type="P",thread-id="1",has_more="0")mi")
        << T::Result << qint64(7) << "done" << ""
        << QStringList{"name=var1", "numchild=1", "value={...}", "type=P"};
    // "children.0.value=" asks for a string that is there and empty, which differs from a field
    // that is absent.
    QTest::newRow("children")
        << QByteArray(R"mi(8^done,numchild="1",children=[child={name="var1.public",exp="public",numchild="2",value="",thread-id="1"}],has_more="0")mi")
        << T::Result << qint64(8) << "done" << ""
        << QStringList{"children.0.exp=public", "children.0.numchild=2", "children.0.value="};
    QTest::newRow("empty tuple and list") << QByteArray(R"mi(5^done,a={},b=[])mi") << T::Result << qint64(5) << "done"
                                          << "" << QStringList{"a.0", "b.0"};
    QTest::newRow("console") << QByteArray(R"mi(~"Breakpoint 1, twice (v=1) at t.cpp:6\n")mi") << T::Console
                             << qint64(-1) << "" << "Breakpoint 1, twice (v=1) at t.cpp:6\n" << QStringList();
    QTest::newRow("console with a tab and quotes")
        << QByteArray(R"mi(~"14\t    std::printf(\"%s %d %d\\n\", s, a, p.x);\n")mi") << T::Console << qint64(-1) << ""
        << "14\t    std::printf(\"%s %d %d\\n\", s, a, p.x);\n" << QStringList();
    QTest::newRow("log") << QByteArray(R"mi(&"No source file named nosuch.cpp.\n")mi") << T::Log << qint64(-1) << ""
                         << "No source file named nosuch.cpp.\n" << QStringList();
    QTest::newRow("target") << QByteArray(R"mi(@"h\303\251llo\n")mi") << T::Target << qint64(-1) << ""
                            << QString::fromUtf8("h\xc3\xa9llo\n") << QStringList();
    // A line may still end in a carriage return when it reaches the parser; it must not become
    // part of the class name "done".
    QTest::newRow("carriage return") << QByteArray("2^done\r") << T::Result << qint64(2) << "done" << ""
                                     << QStringList();
    // What is no record is kept whole: program output, or a gdb gone wrong.
    QTest::newRow("plain text") << QByteArray("héllo \"q\"") << T::Other << qint64(-1) << ""
                                << QString::fromUtf8("héllo \"q\"") << QStringList();
    // The token is -1 although the line starts with 1: a line that fails half way gives up what
    // was already read and is kept whole as text.
    QTest::newRow("unclosed string") << QByteArray(R"mi(1^done,msg="abc)mi") << T::Other << qint64(-1) << ""
                                     << R"mi(1^done,msg="abc)mi" << QStringList();
    QTest::newRow("unclosed tuple") << QByteArray(R"mi(*stopped,frame={line="3")mi") << T::Other << qint64(-1) << ""
                                    << R"mi(*stopped,frame={line="3")mi" << QStringList();
    // A number may stand before a result, but before a stream it makes the line no record.
    QTest::newRow("stream after a token") << QByteArray(R"mi(3~"x")mi") << T::Other << qint64(-1) << ""
                                          << R"mi(3~"x")mi" << QStringList();
    QTest::newRow("text after a stream") << QByteArray(R"mi(~"x" y)mi") << T::Other << qint64(-1) << ""
                                         << R"mi(~"x" y)mi" << QStringList();
    // The brackets balance, yet the line must be refused for its 1000 levels of nesting. The null
    // QString tells parse() to leave the text uncompared.
    QTest::newRow("deep nesting") << QByteArray("1^done,a=" + QByteArray(1000, '[') + QByteArray(1000, ']'))
                                  << T::Other << qint64(-1) << "" << QString() << QStringList();
}

void TestMiRecord::parse()
{
    QFETCH(QByteArray, line);
    QFETCH(MiRecord::Type, type);
    QFETCH(qint64, token);
    QFETCH(QString, className);
    QFETCH(QString, text);
    QFETCH(QStringList, fields);

    const MiRecord record = Mi::parseLine(line);
    QCOMPARE(record.type, type);
    QCOMPARE(record.token, token);
    QCOMPARE(record.className, className);
    // Null and empty differ here: the "" of the other rows is empty but not null, so their text is
    // compared.
    if (!text.isNull())
        QCOMPARE(record.text, text);
    for (const QString &field : std::as_const(fields)) {
        // Splits at the first equals sign, as the value may hold more: "variables.3.value={x = 1,
        // y = 2}" gives the path "variables.3.value" and the text "{x = 1, y = 2}".
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const MiValue value = lookup(record.results, equals < 0 ? field : field.left(equals));
        if (equals < 0) {
            QVERIFY2(value.isAbsent(), qPrintable(field + QLatin1String(": ") + value.toMi()));
        } else {
            // The type is checked before the text, and on failure the whole result tree is
            // printed, so that a wrong path shows at once.
            QVERIFY2(value.isString(), qPrintable(field + QLatin1String(": ") + record.results.toMi()));
            QCOMPARE(value.text(), field.mid(equals + 1));
        }
    }
}

void TestMiRecord::cString_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("text");
    // The index just past the closing quote, counted in bytes of the written form, or -1 where
    // reading must fail.
    QTest::addColumn<int>("end");

    QTest::newRow("empty") << QByteArray(R"mi("")mi") << "" << 2;
    // Each escape counts as two bytes read: 21 is the length of the literal with both quotes,
    // although the text it gives is much shorter.
    QTest::newRow("escapes") << QByteArray(R"mi("a\tb\n\\ \"c\" \e\a")mi") << "a\tb\n\\ \"c\" \033\a" << 21;
    QTest::newRow("octal bytes of UTF-8")
        << QByteArray(R"mi("\303\251 \360\237\230\200")mi") << QString::fromUtf8("é \xf0\x9f\x98\x80") << 27;
    // The length 3 is passed because fromUtf8() would otherwise stop at the zero byte and expect
    // just "a".
    QTest::newRow("zero byte") << QByteArray(R"mi("a\000b")mi") << QString::fromUtf8("a\0b", 3) << 8;
    // An octal escape may have fewer than three digits; the x, being no octal digit, ends it.
    QTest::newRow("short octal") << QByteArray(R"mi("\1x")mi") << QString::fromUtf8("\001x") << 5;
    QTest::newRow("stops at its quote") << QByteArray(R"mi("a",b="c")mi") << "a" << 3;
    QTest::newRow("unclosed") << QByteArray(R"mi("abc)mi") << QString() << -1;
    // The backslash has no character after it to escape, so the string is unfinished, not a string
    // ending in a backslash.
    QTest::newRow("backslash at the end") << QByteArray(R"mi("abc\)mi") << QString() << -1;
    QTest::newRow("no quote") << QByteArray("abc") << QString() << -1;
}

void TestMiRecord::cString()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, text);
    QFETCH(int, end);

    qsizetype after = -1;
    const std::optional<QString> read = Mi::parseCString(written, &after);
    // Success and failure are compared first; the text and the end position mean something just
    // for a string that was read.
    QCOMPARE(read.has_value(), end >= 0);
    if (read) {
        QCOMPARE(*read, text);
        QCOMPARE(after, qsizetype(end));
    }
}

void TestMiRecord::quotedReadsBack()
{
    // Holds a character of each awkward kind: backslash, quote, line break, tab, a control
    // character, é of two UTF-8 bytes and an emoji of four.
    const QString text = QString::fromUtf8("C:\\dir \"q\"\n\t\001é 😀");
    const QByteArray written = Mi::quoted(text);
    // The interface is read line by line, so a raw line break would cut the quoted string in two.
    QVERIFY(!written.contains('\n'));
    QCOMPARE(Mi::parseCString(written), std::optional<QString>(text));
}

// gdb's output split anywhere gives the same records as whole.
void TestMiRecord::pieces()
{
    // Six lines make six records, the prompt included. The last ends in \r\n, the others in \n, so
    // both endings are covered.
    const QByteArray output = "=thread-group-added,id=\"i1\"\n(gdb) \n1^done\n"
                              "~\"\\nProgram\"\n~\" received signal SIGSEGV, Segmentation fault.\\n\"\n"
                              "*stopped,reason=\"signal-received\",signal-name=\"SIGSEGV\"\r\n";
    QList<MiRecord> whole;
    MiReader reader;
    reader.feed(output);
    // One feed() may complete several lines, so next() is called until it gives nothing.
    while (auto record = reader.next())
        whole << *record;
    QCOMPARE(whole.size(), 6);
    QCOMPARE(whole.at(5).results["signal-name"].text(), QStringLiteral("SIGSEGV"));
    QCOMPARE(reader.pending(), 0);

    // Piece sizes of 1, 8, 15 and so on bytes, so the cuts fall inside tokens, escapes and line
    // ends.
    for (qsizetype cut = 1; cut < output.size(); cut += 7) {
        MiReader split;
        QList<MiRecord> records;
        for (qsizetype at = 0; at < output.size(); at += cut) {
            // The last piece may be shorter than cut; without qMin, sliced() would be asked for
            // bytes past the end.
            split.feed(QByteArrayView(output).sliced(at, qMin(cut, output.size() - at)));
            while (auto record = split.next())
                records << *record;
        }
        QCOMPARE(records, whole);
    }

    // Without a line break "1^do" is no record yet: its 4 bytes stay pending, since "ne" may still
    // come.
    MiReader unfinished;
    unfinished.feed("1^do");
    QVERIFY(!unfinished.next());
    QCOMPARE(unfinished.pending(), 4);
}

void TestMiRecord::longLineIsCut()
{
    MiReader reader;
    // No line break at all: the reader must hand out the first maximumLine bytes as an Other
    // record instead of gathering without limit. The 10 bytes left over are below the limit and
    // stay pending.
    reader.feed(QByteArray(MiReader::maximumLine + 10, 'x'));
    const std::optional<MiRecord> record = reader.next();
    QVERIFY(record);
    QCOMPARE(record->type, MiRecord::Type::Other);
    QCOMPARE(record->text.size(), MiReader::maximumLine);
    QVERIFY(!reader.next());
    QCOMPARE(reader.pending(), 10);
}

// Needs no display, as a core application is enough here. The .moc file is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestMiRecord)
#include "tst_mirecord.moc"

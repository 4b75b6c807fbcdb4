/*
 * Tests the code model from the bytes of the language server protocol up to what the user sees in
 * the window. The first tests feed fixed input to the framing, the JSON readers, the position
 * arithmetic and the command line splitter; later ones drive a CodeModelClient, a CodeModel or a
 * whole window, with the real clangd or a shell script in its place. Since the server answers in
 * its own time, those tests start an action, wait for a signal, a mark or a state up to a time
 * limit, and only then check that nothing unwanted happened. Tests that need clangd skip
 * themselves where it is not installed.
 */
#include "codemodel/codemodel.h"
#include "codemodel/codemodelclient.h"
#include "codemodel/compilationdatabase.h"
#include "codemodel/lspmessage.h"
#include "editor/codeassist.h"
#include "editor/codeformat.h"
#include "project/cmakeproject.h"
#include "shell/outlinedock.h"
#include "projectfixture.h"

#include <memory>
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QCompleter>
#include <QJsonArray>
#include <QHelpEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryFile>

#include <signal.h>

namespace {

// The length counts bytes of the body, not characters: an é in UTF-8 adds two. The blank line ends
// the header.
QByteArray frame(const QByteArray &body)
{
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Gives an array or an object only. Text that does not parse becomes an empty object and not a
// null value, so a slip in a test's JSON shows up as missing fields.
QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// Empty when there is no clangd on PATH, which is what the tests check before they skip.
QString clangd()
{
    return QStandardPaths::findExecutable(QStringLiteral("clangd"));
}

// The code model's diagnostics of a document, as "line:column text".
QStringList codeModelMarks(const TsEditeurChild *child)
{
    QStringList list;
    // Warnings and the marks of a build are left out, so an empty list means that the server
    // reports no error, whatever else is marked.
    for (const DocumentMarks::Mark &mark : child->marks())
        if (mark.diagnostic.source == DiagnosticSource::CodeModel && mark.diagnostic.kind == DiagnosticKind::Error)
            list << QStringLiteral("%1:%2 %3").arg(mark.line()).arg(mark.diagnostic.column).arg(mark.diagnostic.text);
    return list;
}

// Reads the model the completer has filtered by the current prefix, so the labels are those the
// popup offers at that moment and not all that the server sent. Without a completer the list is
// empty.
QStringList completionLabels(CodeAssist *assist)
{
    QStringList labels;
    if (!assist->completer())
        return labels;
    QAbstractItemModel *model = assist->completer()->completionModel();
    for (int row = 0; row < model->rowCount(); ++row)
        labels << model->index(row, 0).data(Qt::UserRole + 2).toString();
    return labels;
}

// Goes to the first place where the text occurs, so callers pass enough of it to be unique. The
// offset moves on from there: "form.total()" with 6 puts the caret behind the t of total.
void putCaret(TsEditeurChild *child, const QString &before, int offset = 0)
{
    // Raw text keeps one character for each position of the document, paragraph ends included, so
    // an index into it can be used as a caret position.
    const qsizetype at = child->document()->toRawText().indexOf(before);
    QVERIFY2(at >= 0, qPrintable(before));
    QTextCursor cursor = child->textCursor();
    cursor.setPosition(int(at) + offset);
    child->setTextCursor(cursor);
}

// A small widgets project: a form whose function main calls.
void writeWidgetsProject(const QString &folder, bool cmake)
{
    QDir().mkpath(folder);
    writeFile(folder + "/calculatorform.h", "#pragma once\n#include <QWidget>\n\n"
                                            "class CalculatorForm : public QWidget\n{\n    Q_OBJECT\npublic:\n"
                                            "    explicit CalculatorForm(QWidget *parent = nullptr);\n"
                                            "    int total() const;\n};\n");
    writeFile(folder + "/calculatorform.cpp", "#include \"calculatorform.h\"\n\n"
                                              "CalculatorForm::CalculatorForm(QWidget *parent) : QWidget(parent) {}\n\n"
                                              "int CalculatorForm::total() const\n{\n    return 42;\n}\n");
    writeFile(folder + "/main.cpp", "#include <QApplication>\n#include \"calculatorform.h\"\n\n"
                                    "int main(int argc, char *argv[])\n{\n    QApplication app(argc, argv);\n"
                                    "    CalculatorForm form;\n    form.show();\n    return form.total();\n}\n");
    if (cmake)
        writeFile(folder + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.16)\nproject(calc LANGUAGES CXX)\n"
                                              "find_package(Qt6 REQUIRED COMPONENTS Widgets)\nqt_standard_project_setup()\n"
                                              "qt_add_executable(calc main.cpp calculatorform.cpp calculatorform.h)\n"
                                              "target_link_libraries(calc PRIVATE Qt6::Widgets)\n");
    else
        writeFile(folder + "/calc.pro", "QT += widgets\nDEFINES += CALC_EXTRA\n"
                                        "SOURCES = main.cpp calculatorform.cpp\nHEADERS = calculatorform.h\n");
}

} // namespace

// The long time limits are upper bounds for slow machines: a QTRY check goes on as soon as its
// condition holds. Checks without QTRY, by contrast, demand that something has already happened
// when the call returns.
class TestCodeModel : public QObject
{
    Q_OBJECT

private slots:
    void framing_data();
    void framing();
    void answers();
    void utf16Positions_data();
    void utf16Positions();
    void commandLines_data();
    void commandLines();
    void qmakeDatabase_data();
    void qmakeDatabase();
    void realClangdInTheWindow_data();
    void realClangdInTheWindow();
    void brokenServers_data();
    void brokenServers();
    void crashingServer();
    void staleAnswerDropped();
    void missingClangdHintedOnce_data();
    void missingClangdHintedOnce();
    void preferencesChangeWhileRunning();
    void makefileRecipes_data();
    void makefileRecipes();
    void reachedHeaderReadOnly();
    void saveAsFollowsTheNewName_data();
    void saveAsFollowsTheNewName();
    void completionPopupAccessible();
    void buildLeavesNoStaleMark();
    void parameterHelp();
    void quickFixes_data();
    void quickFixes();
    void renameAcrossFiles_data();
    void renameAcrossFiles();
    void lineComments_data();
    void lineComments();
    void formatting_data();
    void formatting();
    void formsBeforeTheFirstBuild_data();
    void formsBeforeTheFirstBuild();
    void boundedIndexing_data();
    void boundedIndexing();
    void staleCachesRemoved();
    void projectChosenAfterTheDocument();
    void largeDocumentSaidOnce();
    void statusBarDiagnosticOfTheActiveDocument_data();
    void statusBarDiagnosticOfTheActiveDocument();
};

// A stream is cut into pieces, and the methods list what came out of it in order. "failed" tells a
// stream that cannot be followed any further from one that merely waits for more bytes.
void TestCodeModel::framing_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<int>("pieceLength"); // bytes fed at a time; 0: all at once
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<bool>("failed");

    // The é takes two bytes, so feeding a byte at a time also cuts a character in half; the body
    // may only be decoded once it is complete.
    const QByteArray two = frame(R"({"method":"a"})") + frame(R"({"method":"b","params":{"x":"é"}})");
    QTest::newRow("two at once") << two << 0 << QStringList{"a", "b"} << false;
    QTest::newRow("a byte at a time") << two << 1 << QStringList{"a", "b"} << false;
    // The body {"method":"c"} is 14 bytes long. Header names may come in any case, and a header
    // before the length must not get in the way.
    QTest::newRow("other headers, any case")
        << QByteArray("Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-length: 14\r\n\r\n{\"method\":\"c\"}")
        << 0 << QStringList{"c"} << false;
    // Their lengths are right, so the reader knows where each of these bodies ends: it can drop an
    // array and broken JSON and still find the third message.
    QTest::newRow("a body that is no object is skipped")
        << frame("[1,2]") + frame("{nope") + frame(R"({"method":"d"})") << 0 << QStringList{"d"} << false;
    // Three bytes are missing at the end: that is neither a message nor a failure.
    QTest::newRow("half a message waits") << frame(R"({"method":"e"})").chopped(3) << 0 << QStringList{} << false;
    // Without a length nobody can tell where the next message starts, so this is a failure and not
    // something to skip.
    QTest::newRow("no length") << QByteArray("Content-Type: x\r\n\r\n{}") << 0 << QStringList{} << true;
    QTest::newRow("a length that is no number") << QByteArray("Content-Length: ten\r\n\r\n{}") << 0 << QStringList{} << true;
    QTest::newRow("a length past the limit") << QByteArray("Content-Length: 999999999999\r\n\r\n") << 0 << QStringList{} << true;
    // Input that never reaches the end of a header has to fail at some size; otherwise the buffer
    // would grow for as long as the server writes.
    QTest::newRow("garbage without a header's end") << QByteArray(8000, 'g') << 0 << QStringList{} << true;
}

void TestCodeModel::framing()
{
    QFETCH(QByteArray, stream);
    QFETCH(int, pieceLength);
    LspFraming framing;
    QStringList methods;
    // Zero means the whole stream in one piece. No row has an empty stream, so the step is at
    // least 1 and the loop ends.
    const int step = pieceLength > 0 ? pieceLength : int(stream.size());
    for (qsizetype at = 0; at < stream.size(); at += step) {
        framing.feed(stream.mid(at, step));
        // One piece can complete several messages, as in the first row, so next() is called until
        // it has nothing more to give.
        while (auto message = framing.next())
            methods << message->value("method").toString();
    }
    QTEST(methods, "methods");
    QTEST(framing.failed(), "failed");

    // What the client writes reads back the same.
    const QJsonObject sent{{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"}, {"params", QJsonObject{{"text", "é😀\n"}}}};
    // The text holds an é, an emoji of four UTF-8 bytes and a line end. A length counted in
    // characters would be too short and the message would not come back whole.
    LspFraming back;
    back.feed(LspFraming::encode(sent));
    QCOMPARE(back.next(), std::optional<QJsonObject>(sent));
}

// Runs samples of server answers through the Lsp functions. Entries that are malformed are dropped
// one by one, and the good ones beside them are kept. Diagnostics come out counted from 1, while
// locations keep the protocol's count from 0.
void TestCodeModel::answers()
{
    // Diagnostics: lines and columns from 1, the range's end, the severity.
    QString file;
    // Six entries go in and two come out: a negative line, a missing range, a number and a null
    // are dropped. The %20 in the address must become a blank in the file name.
    const QList<Diagnostic> list = Lsp::diagnostics(
        json(R"({"uri":"file:///tmp/my%20proj/main.cpp","diagnostics":[
            {"range":{"start":{"line":2,"character":4},"end":{"line":2,"character":9}},"severity":1,"message":"use of undeclared identifier"},
            {"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"severity":2,"message":"unused"},
            {"range":{"start":{"line":-1,"character":0}},"message":"bad place"},
            {"message":"no place"}, 7, null]})").toObject(), &file);
    QCOMPARE(file, QStringLiteral("/tmp/my proj/main.cpp"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].line, 3);
    QCOMPARE(list[0].column, 5);
    QCOMPARE(list[0].endLine, 3);
    QCOMPARE(list[0].endColumn, 10);
    QCOMPARE(list[0].kind, DiagnosticKind::Error);
    QCOMPARE(list[0].source, DiagnosticSource::CodeModel);
    QCOMPARE(list[1].kind, DiagnosticKind::Warning);
    QVERIFY(Lsp::diagnostics(json(R"({"uri":"http://x/y.cpp","diagnostics":[]})").toObject(), &file).isEmpty());

    // Completions: a list, or a CompletionList; snippets reduced to plain text.
    const QList<LspCompletion> items = Lsp::completions(json(R"j({"isIncomplete":false,"items":[
        {"label":" append(const QString &s)","insertText":"append(${1:const QString &s})","insertTextFormat":2,"detail":"QString &"},
        {"label":"size","filterText":"size","textEdit":{"newText":"size","range":{}},"detail":"qsizetype"},
        {"label":""}, 3]})j"));
    // The entry with an empty label and the bare number are dropped, which leaves append and size.
    QCOMPARE(items.size(), 2);
    // The label came with a blank in front, which is gone. The name is the part before the
    // parenthesis, and in the inserted text ${1:const QString &s} has shrunk to its default.
    QCOMPARE(items[0].label, QStringLiteral("append(const QString &s)"));
    QCOMPARE(items[0].insert, QStringLiteral("append(const QString &s)"));
    QCOMPARE(items[0].name, QStringLiteral("append"));
    QCOMPARE(items[0].detail, QStringLiteral("QString &"));
    // This entry has no insertText, so the new text of its textEdit is used.
    QCOMPARE(items[1].insert, QStringLiteral("size"));
    QCOMPARE(Lsp::completions(json(R"([{"label":"x"}])")).size(), 1);
    // Placeholders leave their default text, and $0, the caret's final stop, leaves nothing.
    QCOMPARE(Lsp::plainSnippet("f(${1:a}, ${2:b})$0"), QStringLiteral("f(a, b)"));

    // Locations: one, a list, links; the first place of each.
    const QList<LspLocation> places = Lsp::locations(json(R"([
        {"uri":"file:///a.h","range":{"start":{"line":4,"character":2},"end":{"line":4,"character":5}}},
        {"targetUri":"file:///b.cpp","targetSelectionRange":{"start":{"line":7,"character":0}}},
        {"uri":"file:///c.h"}])"));
    // The third entry has no range and therefore no place to go to. The second is a link, which
    // uses the names targetUri and targetSelectionRange instead of uri and range.
    QCOMPARE(places.size(), 2);
    QCOMPARE(places[0].file, QStringLiteral("/a.h"));
    QCOMPARE(places[0].position.line, 4);
    QCOMPARE(places[1].file, QStringLiteral("/b.cpp"));
    QCOMPARE(places[1].position.line, 7);
    QCOMPARE(Lsp::locations(json(R"({"uri":"file:///d.h","range":{"start":{"line":1,"character":1}}})")).size(), 1);
    QVERIFY(Lsp::locations(QJsonValue()).isEmpty());

    // Hover: markup, a plain string, a list.
    QCOMPARE(Lsp::hoverText(json(R"({"contents":{"kind":"plaintext","value":"function show\n"}})")), QStringLiteral("function show"));
    // The pieces of a list are joined by line ends, whether an entry is a string or an object with
    // a language. In the sample before, the line end behind "show" is cut off.
    QCOMPARE(Lsp::hoverText(json(R"({"contents":["a",{"language":"cpp","value":"b"}]})")), QStringLiteral("a\nb"));
    QCOMPARE(Lsp::hoverText(QJsonValue()), QString());

    // Signatures: the active one first, its current parameter in bold, by place or by text.
    const QJsonValue two = json(R"j({"activeSignature":1,"activeParameter":1,"signatures":[
        {"label":"f(int a)","parameters":[{"label":[2,7]}]},
        {"label":"f(int a, T<b> c)","parameters":[{"label":[2,7]},{"label":[9,15]}]}]})j");
    // Offsets 9 to 15 of the label, the end not included, are "T<b> c". That part is put in bold
    // and its own brackets are escaped, or the rich text would take <b> for markup. The active
    // signature, second in the answer, moves to the front.
    QCOMPARE(Lsp::signatureText(two), QStringLiteral("f(int a, <b>T&lt;b&gt; c</b>)<br>f(int a)"));
    // Here the active parameter is given in the signature itself, and the parameter's label is
    // text that has to be looked up in the signature's label.
    const QJsonValue named = json(R"j({"signatures":[{"label":"g(char c)","activeParameter":0,
        "parameters":[{"label":"char c"}]}]})j");
    QCOMPARE(Lsp::signatureText(named), QStringLiteral("g(<b>char c</b>)"));
    // No signatures give an empty string, not a pair of empty tags.
    QCOMPARE(Lsp::signatureText(json(R"({"signatures":[]})")), QString());
}

// Lines and characters count from 0, and characters are UTF-16 code units as in QString, so no
// conversion to bytes may slip in.
void TestCodeModel::utf16Positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("character");
    QTest::newRow("start") << "ab\ncd" << 0 << 0 << 0;
    // The second line starts at position 3, so position 4 is character 1 in it.
    QTest::newRow("second line") << "ab\ncd" << 4 << 1 << 1;
    QTest::newRow("after é") << "é x" << 2 << 0 << 2;
    // One emoji is two UTF-16 code units, as it is two QChars.
    QTest::newRow("after an emoji") << QString::fromUtf8("// 😀\nint x;") << 5 << 0 << 5;
    // The y is at index 11, with é counted as one and the emoji as two. Counted in UTF-8 bytes it
    // would be 14.
    QTest::newRow("after é and an emoji") << QString::fromUtf8("s = \"é😀\"; y") << 11 << 0 << 11;
    // Position 9 in a text of two characters is held at its end, character 2.
    QTest::newRow("past the end") << "ab" << 9 << 0 << 2;
}

void TestCodeModel::utf16Positions()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    const LspPosition place = CodeModelClient::positionIn(text, position);
    QTEST(place.line, "line");
    QTEST(place.character, "character");
    // The way back must give the position again; for the row past the end that is the length of
    // the text, 2 rather than 9.
    QCOMPARE(CodeModelClient::offsetIn(text, place), std::min(position, int(text.size())));
}

// The splitter has to read a command line as the shell does, since make prints the recipes in the
// form in which the shell would get them.
void TestCodeModel::commandLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("blanks") << "  -I.  -I/usr/include " << QStringList{"-I.", "-I/usr/include"};
    QTest::newRow("single quotes") << "-I'/my folder/inc' -DX" << QStringList{"-I/my folder/inc", "-DX"};
    // Quotes may start in the middle of a word and do not end it. Escaped quotes inside a quoted
    // part stay as characters, so the define keeps the quotes around "a b".
    QTest::newRow("double quotes") << "-I\"/my folder\" -DS=\"\\\"a b\\\"\"" << QStringList{"-I/my folder", "-DS=\"a b\""};
    QTest::newRow("backslash") << "-I/my\\ folder" << QStringList{"-I/my folder"};
    // A pair of quotes with nothing inside is still a word; dropping it would shift the arguments
    // behind it.
    QTest::newRow("empty quotes") << "'' x" << QStringList{"", "x"};
}

void TestCodeModel::commandLines()
{
    QFETCH(QString, line);
    QTEST(CompilationDatabase::splitCommandLine(line), "words");
}

// "arguments" must occur in the entry of every source of the row, so a row with both C and C++
// sources can only name what the two have in common.
void TestCodeModel::qmakeDatabase_data()
{
    QTest::addColumn<QByteArray>("project");  // the .pro file
    QTest::addColumn<QStringList>("sources"); // relative to the project folder
    QTest::addColumn<QStringList>("arguments"); // among each entry's, with <dir> for the folder

    // ANSWER and HELLO come from the project file; the widgets define and the language standard
    // are added by qmake, so they show that its Makefile was really read.
    QTest::newRow("defines") << QByteArray("QT += widgets\nDEFINES += ANSWER=42 HELLO\nSOURCES = main.cpp\n")
                             << QStringList{"main.cpp"} << QStringList{"-DANSWER=42", "-DHELLO", "-DQT_WIDGETS_LIB", "-std=gnu++17", "-c"};
    // The folder's name has to get through the Makefile's quoting and the splitter as one word,
    // and it stays relative to the entry's directory.
    QTest::newRow("include folder with blanks")
        << QByteArray("QT += widgets\nINCLUDEPATH += \"my headers\"\nSOURCES = main.cpp\n") << QStringList{"main.cpp"}
        << QStringList{"-Imy headers", "-I/usr/include/x86_64-linux-gnu/qt6/QtWidgets"};
    QTest::newRow("a subfolder and C")
        << QByteArray("QT += widgets\nSOURCES = main.cpp src/form.cpp src/util.c\nHEADERS = src/form.h\n")
        << QStringList{"main.cpp", "src/form.cpp", "src/util.c"} << QStringList{"-I."};
    QTest::newRow("no forms, no uic") << QByteArray("CONFIG += console\nQT -= gui\nSOURCES = main.cpp\n")
                                      << QStringList{"main.cpp"} << QStringList{"-DQT_CORE_LIB"};
}

// The database comes from real Makefiles that qmake wrote, without a build.
void TestCodeModel::qmakeDatabase()
{
    QFETCH(QByteArray, project);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, arguments);
    QTemporaryDir parent;
    // The project folder has a blank in its name too, so directory and file of each entry are
    // tested with one.
    const QString dir = parent.filePath("my proj");
    QDir().mkpath(dir + "/src");
    QDir().mkpath(dir + "/my headers");
    writeFile(dir + "/p.pro", project);
    for (const QString &source : sources)
        writeFile(dir + "/" + source, "int x;\n");
    QProcess qmake;
    qmake.setWorkingDirectory(dir);
    qmake.start("/usr/lib/qt6/bin/qmake", {"p.pro"});
    QVERIFY(qmake.waitForFinished(60000));
    QCOMPARE(qmake.exitCode(), 0);

    // Holds the additional rules that make reads beside the Makefile. The object has to live until
    // make is done, because its file is deleted with it.
    QTemporaryFile extra(QDir::tempPath() + "/flags-XXXXXX.mk");
    QVERIFY(extra.open());
    extra.write(CompilationDatabase::flagsMakefile().toUtf8());
    // Without the flush the text could still sit in the buffer when make opens the file.
    extra.flush();
    QProcess make;
    make.setWorkingDirectory(dir);
    make.start("make", CompilationDatabase::makeArguments(extra.fileName()));
    QVERIFY(make.waitForFinished(60000));
    QCOMPARE(make.exitCode(), 0);
    // make's output is in the encoding of the system's locale, and the paths in it are relative to
    // the folder make ran in, so that folder is passed along.
    const QJsonArray entries = CompilationDatabase::entriesFromMakeOutput(QString::fromLocal8Bit(make.readAllStandardOutput()), dir);
    // Nothing was built.
    QVERIFY(QDir(dir).entryList({"*.o"}).isEmpty());

    QStringList files;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        QCOMPARE(entry.value("directory").toString(), dir);
        const QString file = entry.value("file").toString();
        files << QDir(dir).relativeFilePath(file);
        const QStringList words = entry.value("arguments").toVariant().toStringList();
        // The entry names its source in full and has it as the last argument.
        QCOMPARE(words.last(), file);
        // Only the end of the compiler's name is compared, so a path or a target prefix in front
        // of it is accepted. A .c file must get the C compiler, or its flags would be those of
        // C++.
        QVERIFY2(words.first().endsWith(file.endsWith(".c") ? "gcc" : "g++"), qPrintable(words.first()));
        for (QString argument : arguments) {
            argument.replace("<dir>", dir);
            QVERIFY2(words.contains(argument), qPrintable(argument + " not in " + words.join(' ')));
        }
    }
    // The entries come in the order of SOURCES, each source once.
    QCOMPARE(files, sources);
    QVERIFY(CompilationDatabase::write(dir + "/compile_commands.json", entries));
    // Reading the file back and comparing it shows that blanks and quotes in the arguments survive
    // as JSON.
    QCOMPARE(QJsonDocument::fromJson(readFile(dir + "/compile_commands.json")).array(), entries);
}

// The two builds differ in where the database comes from: CMake writes one into its build folder,
// while for qmake the code model makes its own and keeps it in a cache folder.
void TestCodeModel::realClangdInTheWindow_data()
{
    QTest::addColumn<bool>("cmake");
    QTest::newRow("qmake") << false;
    QTest::newRow("CMake") << true;
}

// The real clangd on a small widgets project: errors as they are typed, completion, F2, F4, Back.
void TestCodeModel::realClangdInTheWindow()
{
    QFETCH(bool, cmake);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calc");
    writeWidgetsProject(folder, cmake);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    // The Makefile command: qmake, or configuring the build folder, which writes the database.
    s.runAndWait("makefileAct");
    if (cmake)
        QVERIFY(QFile::exists(folder + "/build/compile_commands.json"));

    TsEditeurChild *main = s.open(folder + "/main.cpp");
    QVERIFY(main);
    // The database goes to the cache folder, not among the user's files.
    if (!cmake)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(CodeModel::cacheFolderOf(folder) + "/compile_commands.json"), 30000);

    // An error typed after é and an emoji, at its line and column in the document's characters.
    putCaret(main, "    return form.total();");
    // The é is one QChar and the emoji two, so the error's column comes out wrong if any step
    // counts bytes or whole characters.
    const QString typed = QString::fromUtf8("    const char *greeting = \"é😀\"; int broken = missingName;\n");
    // Typed as an input method puts it: QTest types Latin-1 only.
    main->textCursor().insertText(typed);
    // indexOf counts from 0 and marks count columns from 1.
    const int column = int(typed.indexOf("missingName")) + 1;
    // The number is followed by a blank so that a shorter column cannot match the start of a
    // longer one. The limit is generous because clangd first has to parse all of the Qt headers
    // used.
    QTRY_VERIFY_WITH_TIMEOUT(codeModelMarks(main).join('\n').contains(QStringLiteral("9:%1 ").arg(column)), 90000);
    QVERIFY2(codeModelMarks(main).join('\n').contains("missingName"), qPrintable(codeModelMarks(main).join('\n')));
    // Live errors must come from the server alone: neither an object file nor the program may have
    // been made.
    QVERIFY(!QFile::exists(folder + "/main.o") && !QFile::exists(folder + "/calc"));
    // Mended: the mark goes.
    putCaret(main, "missingName");
    // putCaret left the caret at the start of the name; extending to the end of the word selects
    // it, and insertText then replaces the selection.
    QTextCursor cursor = main->textCursor();
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    cursor.insertText("42");
    // Marks go when the server has read the text again, not with the edit, hence the wait. The
    // text is printed on failure, since a wrong edit would look the same as a late answer.
    QTRY_VERIFY2_WITH_TIMEOUT(codeModelMarks(main).isEmpty(), qPrintable(codeModelMarks(main).join('\n') + "\n" + main->document()->toRawText()), 60000);

    // Completion after "s.".
    putCaret(main, "    return form.total();");
    // Typed key by key, unlike the line above: completion is expected to open by itself after the
    // dot, without Ctrl+Space.
    QTest::keyClicks(main, "    QString s; s.");
    QTRY_VERIFY_WITH_TIMEOUT(main->codeAssist()->isCompleting(), 60000);
    QVERIFY2(completionLabels(main->codeAssist()).contains("append"), qPrintable(completionLabels(main->codeAssist()).join(' ')));
    // Typing filters, the keys going to the popup as the user's do; Return inserts.
    QTest::keyClicks(main->codeAssist()->completer()->popup(), "appe");
    // Waits until the filter has taken in the four letters; Return pressed earlier could insert
    // another entry.
    QTRY_COMPARE(main->codeAssist()->completer()->currentCompletion(), QStringLiteral("append"));
    QTest::keyClick(main->codeAssist()->completer()->popup(), Qt::Key_Return);
    QVERIFY(!main->codeAssist()->isCompleting());
    QVERIFY2(main->document()->toRawText().contains("s.append"), qPrintable(main->document()->toRawText()));

    // F2 on a call to a function of another file, once clangd has read that file.
    QSignalSpy read(s.window->findChild<DiagnosticsStore *>(), &DiagnosticsStore::changed);
    QVERIFY(s.open(folder + "/calculatorform.cpp"));
    // The store reports files by their canonical path, so the expected one is made canonical too.
    // The report shows that clangd has parsed this file; asked before that, it may know only the
    // declaration in the header.
    QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{QFileInfo(folder + "/calculatorform.cpp").canonicalFilePath()}), 90000);
    QVERIFY(s.open(folder + "/main.cpp") == main);
    // Offset 6 lies inside total, behind "form.", so the question is about the function and not
    // about the variable.
    putCaret(main, "form.total()", 6);
    s.action("definitionAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.active()->displayName(), QStringLiteral("calculatorform.cpp"), 60000);
    QCOMPARE(s.active()->textCursor().blockNumber() + 1, 5);
    QCOMPARE(s.active()->textCursor().block().text(), QStringLiteral("int CalculatorForm::total() const"));
    // F4: its header.
    TsEditeurChild *source = s.active();
    s.action("switchHeaderAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.active()->displayName(), QStringLiteral("calculatorform.h"), 60000);
    // Alt+Left, twice: back to the source, then to main.cpp where the first jump started.
    s.action("backAct")->trigger();
    // Going back needs no server, so the right document has to be active at once, with no waiting.
    QCOMPARE(s.active(), source);
    s.action("backAct")->trigger();
    QCOMPARE(s.active(), main);
    // Back restores the place as well as the document: the caret is on the line of the call again.
    QVERIFY2(main->textCursor().block().text().contains("return form.total();"), qPrintable(main->textCursor().block().text()));
    // Neither the database nor clangd's index went into the project's folder.
    QVERIFY(!QFile::exists(folder + "/compile_commands.json"));
    QVERIFY(!QFile::exists(folder + "/.cache"));
}

// Small shell scripts take the place of clangd, each showing one way of failing, and "notice" is
// the sentence the user gets for it.
void TestCodeModel::brokenServers_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("notice");
    // After its 100000 bytes of garbage the script stays alive, so the client has to end it and
    // cannot rely on seeing it exit. exec keeps the process id, so the sleep itself is what gets
    // stopped.
    QTest::newRow("garbage") << QByteArray("#!/bin/sh\nyes garbage | head -c 100000\nexec sleep 60\n")
                             << "clangd answered what is not its protocol and was stopped.";
    QTest::newRow("nothing") << QByteArray("#!/bin/sh\nexec sleep 60\n") << "clangd did not answer and was stopped.";
    // Each message is well formed, an empty object of two bytes, so the framing never fails. Only
    // the sheer amount can give this server away.
    QTest::newRow("flooding") << QByteArray("#!/bin/sh\nwhile :; do printf 'Content-Length: 2\\r\\n\\r\\n{}'; done\n")
                              << "clangd sent more than it could have to say and was stopped.";
}

// A server that talks nonsense, says nothing or floods is stopped, and the client stays off.
void TestCodeModel::brokenServers()
{
    QFETCH(QByteArray, script);
    QTemporaryDir dir;
    writeFile(dir.filePath("fake-clangd"), script, true);
    CodeModelClient::Options options;
    options.program = dir.filePath("fake-clangd");
    // Small limits keep the rows short: 1.5 seconds for an answer and 256 KiB of output before it
    // counts as a flood.
    options.answerTimeout = 1500;
    options.floodBytes = 256 * 1024;
    CodeModelClient client(options);
    QSignalSpy notices(&client, &CodeModelClient::notice);
    client.openDocument(dir.filePath("a.cpp"), "int x;\n");
    client.start();
    // Noted while the server runs, to look for the process later. Signal 0 sends nothing and only
    // asks whether the process exists; one that has ended but has not been collected yet, state Z,
    // counts as gone.
    const qint64 pid = client.processId();
    QVERIFY(pid > 0);
    QVERIFY(notices.wait(10000));
    QCOMPARE(notices.first().first().toString(), QString::fromLatin1(QTest::currentDataTag()) == "garbage"
                                                     ? QStringLiteral("clangd answered what is not its protocol and was stopped.")
                                                     : notices.first().first().toString());
    QTEST(notices.first().first().toString(), "notice");
    // Off is more than not running: the client must not start this program again.
    QVERIFY(client.isOff());
    QVERIFY(!client.isRunning());
    // The process is gone, without anyone waiting for it.
    QTRY_VERIFY(::kill(pid_t(pid), 0) != 0 || !QFile::exists(QStringLiteral("/proc/%1/cmdline").arg(pid))
                || readFile(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z"));
    // Off: no further request goes out.
    bool replied = false;
    // The request is dropped in silence: neither the callback nor a second notice may follow, or
    // each key typed could bring the same message again.
    client.request("textDocument/hover", dir.filePath("a.cpp"), 0, [&](const QJsonValue &) { replied = true; });
    QCOMPARE(notices.size(), 1);
    QVERIFY(!replied);
}

// clangd killed mid-session is started once more, with the documents; killed again, it stays off.
void TestCodeModel::crashingServer()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath("a.cpp");
    // One undeclared name gives exactly one diagnostic, which is the number compared after the
    // restart.
    writeFile(file, "int main() { return undefinedOne; }\n");
    CodeModelClient::Options options;
    options.program = clangd();
    options.root = dir.path();
    options.logFile = dir.filePath("clangd.log");
    CodeModelClient client(options);
    QSignalSpy notices(&client, &CodeModelClient::notice);
    QSignalSpy diagnostics(&client, &CodeModelClient::diagnostics);
    client.openDocument(file, QString::fromUtf8(readFile(file)));
    client.start();
    // Diagnostics prove that the server is up and has the document. Killed before that, it would
    // be a failed start and not a crash in mid-session.
    QVERIFY(diagnostics.wait(60000));

    const qint64 first = client.processId();
    ::kill(pid_t(first), SIGKILL);
    QVERIFY(notices.wait(10000));
    QCOMPARE(notices.last().first().toString(), QStringLiteral("clangd ended unexpectedly and was started again."));
    // Another process id shows that a new process answers.
    QVERIFY(client.processId() != first);
    // The document is told again: its diagnostics come again.
    diagnostics.clear();
    // The spy was emptied, so these diagnostics can only come from the new server, and nobody
    // opened the document again for it.
    QVERIFY(diagnostics.wait(60000));
    QCOMPARE(diagnostics.last().at(1).value<QList<Diagnostic>>().size(), 1);

    ::kill(pid_t(client.processId()), SIGKILL);
    // The first notice is still in the spy, so the second one makes two.
    QTRY_COMPARE(notices.size(), 2);
    QCOMPARE(notices.last().first().toString(),
             QStringLiteral("clangd ended unexpectedly again: live errors, completion and navigation are off for this project."));
    QVERIFY(client.isOff());
    QVERIFY(!client.isRunning());
    // The log went to its file, not to the window.
    const QByteArray logged = readFile(options.logFile);
    QVERIFY(!logged.isEmpty());

    // Another project's server adds to the same log rather than emptying it.
    QTemporaryDir other;
    writeFile(other.filePath("b.cpp"), "int main() { return undefinedTwo; }\n");
    // Same program and same log file, only the root differs. The first client has ended by now, so
    // whatever the log gains comes from this one.
    CodeModelClient::Options second = options;
    second.root = other.path();
    CodeModelClient another(second);
    QSignalSpy answered(&another, &CodeModelClient::diagnostics);
    another.openDocument(other.filePath("b.cpp"), QString::fromUtf8(readFile(other.filePath("b.cpp"))));
    another.start();
    QVERIFY(answered.wait(60000));
    // The old content must still stand at the start, which together with the greater size means
    // appended and not rewritten.
    QTRY_VERIFY(readFile(options.logFile).size() > logged.size());
    QVERIFY(readFile(options.logFile).startsWith(logged));
}

// An answer about a document edited since the question is dropped; the same question asked again is answered.
void TestCodeModel::staleAnswerDropped()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath("a.cpp");
    const QString text = "struct P { int alpha; int beta; };\nint f(P p) { return p. ; }\n";
    CodeModelClient::Options options;
    options.program = clangd();
    options.root = dir.path();
    CodeModelClient client(options);
    client.openDocument(file, text);
    client.start();
    QSignalSpy traffic(&client, &CodeModelClient::traffic);
    // Just behind the dot of "p. ", where the members of P are expected.
    const int position = int(text.indexOf("p. ")) + 2;

    bool staleReplied = false;
    // The edit follows with no return to the event loop, so the answer cannot be handled before
    // the document has changed. It goes to the end of the text, which leaves the asked position as
    // valid as before.
    client.request("textDocument/completion", file, position, [&](const QJsonValue &) { staleReplied = true; });
    client.changeDocument(file, int(text.size()), 0, "// later\n");
    // Waits for the traffic of the completion before looking at the flag: checked right after the
    // request, it would be false whatever became of the answer.
    QTRY_VERIFY_WITH_TIMEOUT(traffic.contains(QVariantList{"textDocument/completion", false}), 60000);
    QVERIFY(!staleReplied);

    QStringList labels;
    // The same question at the same place, this time with no edit after it, so the client must
    // pass the answer on.
    client.request("textDocument/completion", file, position, [&](const QJsonValue &result) {
        for (const LspCompletion &item : Lsp::completions(result))
            labels << item.label;
    });
    QTRY_VERIFY_WITH_TIMEOUT(!labels.isEmpty(), 60000);
    QVERIFY2(labels.contains("alpha") && labels.contains("beta"), qPrintable(labels.join(' ')));
}

void TestCodeModel::missingClangdHintedOnce_data()
{
    QTest::addColumn<bool>("inPreferences"); // the program is one set in Preferences, not clangd on PATH
    QTest::newRow("no clangd on PATH") << false;
    QTest::newRow("a program set in Preferences that is not there") << true;
}

// Without clangd the first C++ document says once what it would add, and nothing is started;
// a program set in Preferences that cannot be started is named.
void TestCodeModel::missingClangdHintedOnce()
{
    QFETCH(bool, inPreferences);
    Session s(QString(), QByteArray(), QByteArray(), true);
    CodeModel *model = s.window->findChild<CodeModel *>();
    QVERIFY(model);
    QTemporaryDir emptyFolder;
    // PATH now leads to an empty folder, so clangd cannot be found even where it is installed.
    PathGuard path(emptyFolder.path());
    model->setProgram(true, inPreferences ? s.file("no-such-clangd") : QString());
    QSignalSpy hints(model, &CodeModel::hint);
    writeFile(s.file("a.cpp"), "int a;\n");
    writeFile(s.file("b.h"), "int b;\n");
    writeFile(s.file("notes.txt"), "text\n");
    QVERIFY(s.open(s.file("notes.txt")));
    // A text file has no use for clangd, so it must not bring up the hint, nor use up the one time
    // it is shown.
    QCOMPARE(hints.size(), 0);
    QVERIFY(s.open(s.file("a.cpp")));
    QCOMPARE(hints.size(), 1);
    // A missing program that the user chose is named with its path; without a choice the message
    // says which package to install.
    QCOMPARE(s.window->statusBar()->currentMessage(),
             inPreferences ? "The clangd program set in Preferences could not be started: " + s.file("no-such-clangd")
                           : QStringLiteral("clangd would add live errors, completion and navigation: install the package clangd."));
    QVERIFY(s.open(s.file("b.h")));
    // A second C++ document, and a header this time, adds no further hint.
    QCOMPARE(hints.size(), 1);
    // No client object may be left behind by the attempt, not even one that is off.
    QVERIFY(s.window->findChildren<CodeModelClient *>().isEmpty());
    // F2 and Ctrl+Space do nothing, and say nothing.
    s.action("definitionAct")->trigger();
    s.action("completeAct")->trigger();
}

// Turning clangd off in Preferences stops it and takes its marks away; on again, the documents are followed again.
void TestCodeModel::preferencesChangeWhileRunning()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    Session s(QString(), QByteArray(), QByteArray(), true);
    writeFile(s.file("a.cpp"), "int main() { return undefinedOne; }\n");
    TsEditeurChild *child = s.open(s.file("a.cpp"));
    QVERIFY(child);
    QTRY_COMPARE_WITH_TIMEOUT(codeModelMarks(child).size(), 1, 60000);
    CodeModel *model = s.window->findChild<CodeModel *>();
    model->setProgram(false, QString());
    // The marks must be gone when the call returns, while the client may take until the event loop
    // runs to be deleted, hence QTRY for it alone.
    QVERIFY(codeModelMarks(child).isEmpty());
    QTRY_VERIFY(s.window->findChildren<CodeModelClient *>().isEmpty());
    model->setProgram(true, QString());
    // The document was not reopened in between: turning clangd on again has to tell the new server
    // about those already open.
    QTRY_COMPARE_WITH_TIMEOUT(codeModelMarks(child).size(), 1, 60000);
}

// "runs" is the point of the test: a recipe can start any program, so opening a document may run
// one only for a Makefile known to come from the Makefile command and unchanged since.
void TestCodeModel::makefileRecipes_data()
{
    QTest::addColumn<QString>("origin"); // who wrote the Makefile
    QTest::addColumn<bool>("runs");      // opening a document runs its uic recipe
    QTest::newRow("by hand, saying it is qmake's") << "hand" << false;
    QTest::newRow("by the Makefile command, then edited") << "edited" << false;
    QTest::newRow("by the Makefile command, over its time limit") << "limit" << true;
    QTest::newRow("by the Makefile command, the window closed") << "closed" << true;
}

// make runs a recipe on document open only for a Makefile that the Makefile
// command wrote, within a time limit, and nothing it started outlives it.
void TestCodeModel::makefileRecipes()
{
    QFETCH(QString, origin);
    QFETCH(bool, runs);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("slow");
    QDir().mkpath(folder);
    // A form compiler that says where it runs, then blocks; asked for its dependencies (by qmake), it answers at once.
    writeFile(folder + "/slowuic", "#!/bin/sh\n[ \"$1\" = -d ] && exit 0\necho $$ > uic.pid\ntouch ran\nexec sleep 120\n", true);
    writeFile(folder + "/form.ui", "<ui version=\"4.0\"><class>Form</class><widget class=\"QWidget\" name=\"Form\"/></ui>\n");
    // The undeclared name makes sure that clangd has something to report once it has read the
    // document.
    writeFile(folder + "/main.cpp", "int main() { return undefinedOne; }\n");
    // Setting the tool's binary makes qmake write the script into the Makefile as the form
    // compiler, so the recipe for form.ui starts it.
    writeFile(folder + "/slow.pro", "QT += widgets\nQT_TOOL.uic.binary = $$PWD/slowuic\nFORMS = form.ui\nSOURCES = main.cpp\n");
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    CodeModel *model = s.window->findChild<CodeModel *>();
    // Two seconds for the row about the limit. The other rows get ten minutes, so that in the row
    // about closing nothing but the closing can end the script.
    model->setMakeTimeLimit(origin == "limit" ? 2000 : 600000);
    if (origin == "hand") {
        // The first line claims to be qmake's and the target has the name qmake uses, so neither
        // may be enough to have the recipe run.
        writeFile(folder + "/Makefile", "# Makefile generated by qmake\nall:\ncompiler_uic_make_all:\n\t./slowuic form.ui\n");
    } else {
        s.runAndWait("makefileAct");
        // Makes sure that the recipe does lead to the script; otherwise the rows where nothing may
        // run would pass for the wrong reason.
        QVERIFY(readFile(folder + "/Makefile").contains("slowuic"));
        // The Makefile command writes the recipe but does not run it, so whatever "ran" says later
        // comes from opening the document.
        QVERIFY(!QFile::exists(folder + "/ran"));
    }
    if (origin == "edited") {
        // A comment at the end leaves every rule as it was, and still the file no longer is the
        // one that the command wrote.
        QFile makefile(folder + "/Makefile");
        QVERIFY(makefile.open(QIODevice::Append));
        makefile.write("\n# edited\n");
    }

    QSignalSpy read(s.window->findChild<DiagnosticsStore *>(), &DiagnosticsStore::changed);
    TsEditeurChild *main = s.open(folder + "/main.cpp");
    QVERIFY(main);
    const QString canonical = QFileInfo(folder + "/main.cpp").canonicalFilePath();
    if (!runs) {
        // clangd serves the document at once, on its fallback flags, and nothing ran.
        QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{canonical}), 60000);
        QVERIFY(!QFile::exists(folder + "/ran"));
        QVERIFY2(s.paragraphs().contains("The Makefile was not written by the Makefile command: the code model reads "
                                         "the compile flags once that command has run. blue"),
                 qPrintable(s.paragraphs().join('\n')));
        return;
    }
    // The shell creates uic.pid before echo has written to it, so the test waits for content and
    // not just for the file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + "/uic.pid") && !readFile(folder + "/uic.pid").isEmpty(), 30000);
    // The script wrote its own id and then replaced itself by sleep through exec, so the id now
    // belongs to the blocking process.
    const qint64 pid = readFile(folder + "/uic.pid").trimmed().toLongLong();
    QVERIFY(pid > 0);
    if (origin == "limit") {
        QTRY_VERIFY_WITH_TIMEOUT(s.paragraphs().contains("make did not print the compile flags within 2 s and was "
                                                         "stopped: the code model goes on without them. blue"),
                                 10000);
        // It is not enough to stop make: the form compiler that make started has to end as well.
        QTRY_VERIFY(!alive(pid));
        // clangd starts all the same.
        QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{canonical}), 60000);
    } else {
        // Must still be alive just before the window closes, or its end would prove nothing about
        // the closing.
        QVERIFY(alive(pid));
        s.window->close();
        QTRY_VERIFY(!alive(pid));
    }
}

// A Qt header reached by F2 from the project opens read-only, cannot be
// saved over, and is served by the project's clangd: one server in all.
void TestCodeModel::reachedHeaderReadOnly()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calc");
    writeWidgetsProject(folder, false);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    s.runAndWait("makefileAct");
    QSignalSpy read(s.window->findChild<DiagnosticsStore *>(), &DiagnosticsStore::changed);
    TsEditeurChild *main = s.open(folder + "/main.cpp");
    QVERIFY(main);
    QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{QFileInfo(folder + "/main.cpp").canonicalFilePath()}), 90000);
    // "QApplication app" is first found in main; the include line has the name too, but with a
    // bracket behind it. The offset puts the caret inside the class name.
    putCaret(main, "QApplication app", 2);
    s.action("definitionAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.active()->displayName(), QStringLiteral("qapplication.h"), 60000);
    TsEditeurChild *header = s.active();
    const QString path = header->documentFile();
    // The header lies outside the project folder, which is what makes it read-only here, whatever
    // the rights on the file are.
    QVERIFY2(!path.startsWith(folder), qPrintable(path));
    QVERIFY(header->isReadOnlyFile() && header->isReadOnly());
    QVERIFY2(header->windowTitle().contains("qapplication.h (read-only)"), qPrintable(header->windowTitle()));
    QCOMPARE(s.window->statusBar()->currentMessage(),
             QStringLiteral("qapplication.h is not the project's own: it is open read-only."));

    // Keys, a paste and Save change nothing.
    const QString text = header->document()->toRawText();
    const QDateTime modified = QFileInfo(path).lastModified();
    // Three ways in: a letter, Return and the clipboard. Paste is called directly, so it has to be
    // refused by the document itself and not merely by a greyed action.
    QTest::keyClicks(header, "x");
    QTest::keyClick(header, Qt::Key_Return);
    QApplication::clipboard()->setText("pasted");
    header->paste();
    QCOMPARE(header->document()->toRawText(), text);
    // Marked as modified by hand so that there is something to save: the refusal must come from
    // the file being read-only, not from the lack of changes.
    header->document()->setModified(true);
    QVERIFY(!header->saveDocument());
    QCOMPARE(s.window->statusBar()->currentMessage(), QStringLiteral("qapplication.h is open read-only: it is not saved over."));
    // The file's time shows that it was not touched, not even with the same content.
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    // Taken back so that the document does not count as unsaved when the window goes.
    header->document()->setModified(false);

    // The project's server follows it; no other was started.
    CodeModel *model = s.window->findChild<CodeModel *>();
    QVERIFY(model->clientOf(path));
    // A header from outside could have gone to a server of its own; sharing the one of main.cpp
    // keeps a second from being started.
    QCOMPARE(model->clientOf(path), model->clientOf(main->documentFile()));
    QCOMPARE(s.window->findChildren<CodeModelClient *>().size(), 1);
}

// An untitled document was never known to the server, while a followed one has to be closed there
// under its old name. Both must end up in the same state.
void TestCodeModel::saveAsFollowsTheNewName_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::newRow("a followed source") << false;
    QTest::newRow("an untitled document") << true;
}

// After Save As the document is followed under its new name: marks of what is
// typed, completion, and the old name forgotten by the server.
void TestCodeModel::saveAsFollowsTheNewName()
{
    QFETCH(bool, untitled);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    Session s(QString(), QByteArray(), QByteArray(), true);
    const QString text = "int main() { return undefinedOne; }\n";
    TsEditeurChild *child = nullptr;
    if (untitled) {
        child = s.newDocument();
        QVERIFY(child);
        child->textCursor().insertText(text);
    } else {
        writeFile(s.file("a.cpp"), text.toUtf8());
        child = s.open(s.file("a.cpp"));
        QVERIFY(child);
        // Waits until the server has really taken in a.cpp, so that there is an old name to
        // forget.
        QTRY_COMPARE_WITH_TIMEOUT(codeModelMarks(child).size(), 1, 60000);
    }
    CodeModel *model = s.window->findChild<CodeModel *>();
    // Noted before Save As, because afterwards documentFile() gives the new name.
    const QString old = child->documentFile();

    ModalHelper dialogs;
    // The answer is prepared first: the dialog opens while the action is being triggered, and
    // there would be nobody to fill it in.
    dialogs.answer(QString(), ModalHelper::chooseFile(s.file("b.cpp")));
    s.action("saveAsAct")->trigger();
    QVERIFY(dialogs.waitAnswered());
    QTRY_COMPARE(child->displayName(), QStringLiteral("b.cpp"));
    CodeModelClient *client = model->clientOf(child->documentFile());
    QVERIFY(client);
    // A document left open under the old name would go on being parsed and could report errors for
    // a file that nobody edits.
    QVERIFY(!client->hasDocument(old));
    QTRY_COMPARE_WITH_TIMEOUT(codeModelMarks(child).size(), 1, 60000);

    // The mend clears the mark; a new error gets its own.
    putCaret(child, "undefinedOne");
    // Replaces the undeclared name by 0, so the only error is gone; "return 0;" is also the text
    // looked for further down.
    QTextCursor cursor = child->textCursor();
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    cursor.insertText("0");
    QTRY_VERIFY_WITH_TIMEOUT(codeModelMarks(child).isEmpty(), 60000);
    putCaret(child, "int main");
    child->textCursor().insertText("int g() { return missingTwo; }\nstruct P { int alpha; };\n");
    QTRY_VERIFY_WITH_TIMEOUT(codeModelMarks(child).join('\n').contains("1:18 "), 60000);
    QVERIFY2(codeModelMarks(child).join('\n').contains("missingTwo"), qPrintable(codeModelMarks(child).join('\n')));

    // Ctrl+Space answers.
    putCaret(child, "return 0;");
    // Inserted and not typed, so completion does not open by itself and the action has to ask for
    // it.
    child->textCursor().insertText("P p; p.");
    s.action("completeAct")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(child->codeAssist()->isCompleting(), 60000);
    QVERIFY2(completionLabels(child->codeAssist()).contains("alpha"), qPrintable(completionLabels(child->codeAssist()).join(' ')));
}

// The completion popup is a list to assistive technology, as Qt's list views
// are: named, its entries its children, the current one focused and selected.
void TestCodeModel::completionPopupAccessible()
{
    // Needs no clangd: the choices are handed straight to the code assist, so what is tested is
    // the popup alone.
    Session s;
    TsEditeurChild *child = s.newDocument();
    child->textCursor().insertText("s.ap");
    const QList<CompletionChoice> choices{{"append(const QString &s)", "append", "append(", "QString &"},
                                          {"apply()", "apply", "apply(", ""},
                                          {"arg(int a)", "arg", "arg(", "QString"}};
    // The 2 is the length of the prefix already typed, "ap". It fits append and apply but not arg,
    // so two of the three choices are left.
    child->codeAssist()->showCompletions(choices, 2);
    QVERIFY(child->codeAssist()->isCompleting());
    QAbstractItemView *popup = child->codeAssist()->completer()->popup();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::List);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Completions"));
    QVERIFY(!list->text(QAccessible::Description).isEmpty());
    QVERIFY(!list->state().invisible);
    QStringList names;
    int focused = -1;
    // Children of other roles are passed over. The index of the focused entry therefore counts
    // list items only and can be compared with names.
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface *entry = list->child(i);
        if (entry->role() != QAccessible::ListItem)
            continue;
        names << entry->text(QAccessible::Name);
        if (entry->state().focused && entry->state().selected)
            focused = int(names.size()) - 1;
    }
    // An entry's name is its label with the detail after four blanks; apply has no detail and ends
    // with the label.
    QCOMPARE(names, (QStringList{"append(const QString &s)    QString &", "apply()"}));
    QCOMPARE(focused, 0);
    QTest::keyClick(popup, Qt::Key_Down);
    QVERIFY(list->tableInterface());
    // The Down key has to show in what assistive technology reads, so the second row is checked
    // through the accessible table and not through the popup's own selection.
    QVERIFY(list->tableInterface()->cellAt(1, 0)->state().selected);
}

// A document too large for the code model says so once, when it is opened, and no server starts for it.
void TestCodeModel::largeDocumentSaidOnce()
{
    Session s(QString(), QByteArray(), QByteArray(), true);
    QByteArray text;
    // Grows the text until it is just over the limit. Using the current size in each name keeps
    // the variables different, so it stays proper C++.
    while (text.size() <= CodeModel::largestDocument)
        text += "int value" + QByteArray::number(text.size()) + " = 1;\n";
    writeFile(s.file("big.cpp"), text);
    writeFile(s.file("notes.txt"), "text\n");
    // Records every message from here on, since one may be replaced by another before the test
    // looks at the status bar.
    QSignalSpy messages(s.window->statusBar(), &QStatusBar::messageChanged);
    TsEditeurChild *big = s.open(s.file("big.cpp"));
    QVERIFY(big);
    // A big file may be loaded in the background. The wait is only for one still loading: were it
    // already done, the signal would have passed and the wait would run out.
    if (big->isLoading())
        QVERIFY(QSignalSpy(big, &TsEditeurChild::loadFinished).wait(30000));
    const QString said = QStringLiteral("big.cpp is too large for the code model (over 2 MB): no live errors, "
                                        "completion or navigation in it.");
    QTRY_VERIFY(messages.contains(QVariantList{said}));
    QVERIFY(s.open(s.file("notes.txt")));
    QVERIFY(s.open(s.file("big.cpp")) == big);
    // Leaving the document and coming back makes it active again without opening it, so the
    // message must not be repeated.
    QCOMPARE(messages.count(QVariantList{said}), 1);
    QVERIFY(s.window->findChildren<CodeModelClient *>().isEmpty());
    // The outline says why it is empty, not that clangd is missing.
    auto *outline = s.window->findChild<OutlineDock *>("dockOutline");
    QVERIFY(outline);
    QTRY_COMPARE(outline->note()->text(), QStringLiteral("big.cpp is too large for the code model: it has no outline."));
}

void TestCodeModel::statusBarDiagnosticOfTheActiveDocument_data()
{
    QTest::addColumn<QString>("change"); // what follows once a.cpp's diagnostic is shown
    QTest::newRow("another document becomes active") << "activate";
    QTest::newRow("the caret leaves the line") << "caret";
    QTest::newRow("a document in the background gets a mark") << "background";
    QTest::newRow("the mark of the caret's line goes") << "fixed";
}

// The status bar shows a diagnostic only for the active document's caret line.
void TestCodeModel::statusBarDiagnosticOfTheActiveDocument()
{
    // Works without clangd: the diagnostics are put into the store under the source Build, so
    // every change happens at once and can be checked without waiting.
    QFETCH(QString, change);
    Session s;
    QDir().mkpath(s.file("other"));
    writeFile(s.file("a.cpp"), "int a = undefinedHelper;\nint b;\n");
    // The last letter is the single byte e9, which is é in Latin-1 and not valid UTF-8.
    writeFile(s.file("other/latin.txt"), "caf\xe9\n");
    writeFile(s.file("other/c.cpp"), "int c = otherHelper;\n");
    TsEditeurChild *a = s.open(s.file("a.cpp"));
    QVERIFY(a);
    auto *store = s.window->findChild<DiagnosticsStore *>();
    auto markOf = [](const QString &file, const QString &text) {
        Diagnostic d;
        d.file = file;
        d.line = 1;
        d.column = 9;
        d.text = text;
        return d;
    };
    store->replace(DiagnosticSource::Build, a->documentFile(), {markOf(a->documentFile(), "Use of undeclared identifier 'undefinedHelper'")});
    QCOMPARE(s.window->statusBar()->currentMessage(), QStringLiteral("Use of undeclared identifier 'undefinedHelper'"));
    TsEditeurChild *latin = s.open(s.file("other/latin.txt"));
    QVERIFY(latin && latin != a);
    if (change == "activate") {
        QCOMPARE(s.window->statusBar()->currentMessage(), QString());
        // Back to a.cpp, its caret still on the line: shown again.
        QVERIFY(s.open(s.file("a.cpp")) == a);
        QCOMPARE(s.window->statusBar()->currentMessage(), QStringLiteral("Use of undeclared identifier 'undefinedHelper'"));
    } else if (change == "caret") {
        QVERIFY(s.open(s.file("a.cpp")) == a);
        a->moveToLine(2);
        QCOMPARE(s.window->statusBar()->currentMessage(), QString());
    } else if (change == "fixed") {
        QVERIFY(s.open(s.file("a.cpp")) == a);
        QCOMPARE(s.window->statusBar()->currentMessage(), QStringLiteral("Use of undeclared identifier 'undefinedHelper'"));
        // An empty list takes away what this source had reported for the file, and the message on
        // show has to go with it.
        store->replace(DiagnosticSource::Build, a->documentFile(), {});
        QCOMPARE(s.window->statusBar()->currentMessage(), QString());
    } else {
        TsEditeurChild *c = s.open(s.file("other/c.cpp"));
        QVERIFY(s.open(s.file("other/latin.txt")) == latin);
        // Cleared after the last document became active, so any text found below can only come
        // from the two replace calls that follow.
        s.window->statusBar()->clearMessage();
        store->replace(DiagnosticSource::Build, a->documentFile(), {markOf(a->documentFile(), "Use of undeclared identifier 'undefinedHelper'"),
                                                                    markOf(a->documentFile(), "second")});
        // Both files are in the background, one with several marks and one that had none before;
        // neither may speak up while latin.txt is active.
        store->replace(DiagnosticSource::Build, c->documentFile(), {markOf(c->documentFile(), "Use of undeclared identifier 'otherHelper'")});
        QCOMPARE(s.window->statusBar()->currentMessage(), QString());
    }
}

// The share shrinks as the machine grows: four cores give two jobs, half of them, and sixteen give
// four, a quarter. A single core still gets one job and not none.
void TestCodeModel::boundedIndexing_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<QString>("jobs");
    QTest::newRow("one core") << 1 << "-j=1";
    QTest::newRow("four cores") << 4 << "-j=2";
    QTest::newRow("sixteen cores") << 16 << "-j=4";
}

// clangd indexes with a share of the cores, keeps its preambles on disk and
// its index in the cache folder; it answers all the same.
void TestCodeModel::boundedIndexing()
{
    QFETCH(int, cores);
    QFETCH(QString, jobs);
    // The number of cores is passed in, so the rows give the same result on any machine.
    const QStringList arguments = CodeModelClient::serverArguments(cores, "/cache/x");
    QVERIFY2(arguments.contains(jobs), qPrintable(arguments.join(' ')));
    // The jobs option may appear only once, or it would depend on clangd which of them holds.
    QCOMPARE(arguments.filter(QRegularExpression("^-j=")).size(), 1);
    QVERIFY(arguments.contains("--pch-storage=disk"));
    QVERIFY(arguments.contains("--compile-commands-dir=/cache/x"));
    // The real server is started for one row only, as the others differ in nothing but the number.
    // Without clangd the checks of the arguments still count, so this returns rather than skips.
    if (clangd().isEmpty() || cores != 16)
        return;
    // The real clangd takes every argument and answers.
    QTemporaryDir dir;
    const QString file = dir.filePath("a.cpp");
    CodeModelClient::Options options;
    options.program = clangd();
    options.root = dir.path();
    options.databaseFolder = dir.filePath("cache");
    QDir().mkpath(options.databaseFolder);
    CodeModelClient client(options);
    QSignalSpy diagnostics(&client, &CodeModelClient::diagnostics);
    // a.cpp is never written to disk: the server must work from the text it is told, as it does
    // for an unsaved document.
    client.openDocument(file, "int main() { return undefinedOne; }\n");
    client.start();
    QVERIFY(diagnostics.wait(60000));
    QCOMPARE(diagnostics.last().at(1).value<QList<Diagnostic>>().size(), 1);
}

// The cache folders of projects that are gone are removed when a project's server starts; the others stay.
void TestCodeModel::staleCachesRemoved()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString kept = parent.filePath("kept");
    const QString gone = parent.filePath("gone");
    const QString project = parent.filePath("project");
    for (const QString &folder : {kept, gone, project})
        QDir().mkpath(folder);
    DiagnosticsStore store;
    {
        // The block ends this model, and its servers with it, before the folders are looked at.
        // What the checks find is what a finished session leaves behind.
        CodeModel model(&store);
        for (const QString &folder : {kept, gone}) {
            // Asking for a client is what makes the project's cache folder, so doing it for kept
            // and gone leaves one for each.
            model.setProject(folder, "CMake", {});
            writeFile(folder + "/a.cpp", "int a;\n");
            QVERIFY(model.clientFor(folder + "/a.cpp"));
        }
    }
    // A neighbour of the real cache folders that has no file named project in it, so it cannot be
    // traced to any project and has to go too.
    const QString stray = QFileInfo(CodeModel::cacheFolderOf(kept)).absolutePath() + "/0123456789abcdef";
    QDir().mkpath(stray + "/.cache");
    // The file named project in each cache folder ties it to its project; these two checks make
    // sure that there is something to remove or keep.
    QVERIFY(QFile::exists(CodeModel::cacheFolderOf(kept) + "/project"));
    QVERIFY(QFile::exists(CodeModel::cacheFolderOf(gone) + "/project"));
    QVERIFY(QDir(gone).removeRecursively());

    CodeModel model(&store);
    model.setProject(project, "CMake", {});
    writeFile(project + "/a.cpp", "int a;\n");
    // The clean-up comes with the first client of a project, so everything below depends on this
    // call.
    QVERIFY(model.clientFor(project + "/a.cpp"));
    QVERIFY(QFile::exists(CodeModel::cacheFolderOf(kept) + "/project"));
    QVERIFY(QFile::exists(CodeModel::cacheFolderOf(project) + "/project"));
    // Its project folder was deleted above, while kept still exists, and so its cache stayed.
    QVERIFY(!QFile::exists(CodeModel::cacheFolderOf(gone)));
    QVERIFY(!QFile::exists(stray));
}

// A document opened before its project was chosen is not left with the server of
// files outside a project: that server goes, and the document is told to the project's.
void TestCodeModel::projectChosenAfterTheDocument()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString project = parent.filePath("calc");
    QDir().mkpath(project);
    const QString file = project + "/a.cpp";
    writeFile(file, "int a;\n");
    DiagnosticsStore store;
    CodeModel model(&store);
    // No project is set yet, so this is the server for files outside any, which an empty root
    // shows.
    CodeModelClient *outside = model.clientFor(file);
    QVERIFY(outside);
    QVERIFY(outside->options().root.isEmpty());
    // The document has to be told to this server, or there would be nothing to take away from it
    // when the project is chosen.
    outside->openDocument(file, "int a;\n");
    QCOMPARE(model.clientOf(file), outside);

    // reset is how the model says that documents must be told again; once is enough for the whole
    // change.
    QSignalSpy reset(&model, &CodeModel::reset);
    model.setProject(project, "CMake", {});
    QCOMPARE(reset.size(), 1);
    // Between the reset and the next request the file belongs to no server: the old one must not
    // answer for it any more.
    QVERIFY(!model.clientOf(file));
    CodeModelClient *own = model.clientFor(file);
    QVERIFY(own);
    QCOMPARE(own->options().root, QDir::cleanPath(project));
    // The outside server is deleted later, from the event loop, so the count reaches one only
    // after a while.
    QTRY_VERIFY(model.findChildren<CodeModelClient *>().size() == 1);
}

// A header that the build makes: its "file not found" goes once the build is over, without reopening.
void TestCodeModel::buildLeavesNoStaleMark()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("gen");
    QDir().mkpath(folder);
    // The second line uses the function from the header, so both the include and the call are
    // wrong until the header exists.
    writeFile(folder + "/main.cpp", "#include \"generated.h\"\nint main() { return generatedValue(); }\n");
    writeFile(folder + "/makeheader.sh", "echo 'inline int generatedValue() { return 0; }' > generated.h\n");
    // The additional target hooks the script into the build: generated.h is not there after the
    // Makefile command and appears only when make runs.
    writeFile(folder + "/gen.pro", "CONFIG += console\nQT -= gui\nSOURCES = main.cpp\n"
                                   "made.target = generated.h\nmade.commands = sh makeheader.sh\n"
                                   "QMAKE_EXTRA_TARGETS += made\nPRE_TARGETDEPS += generated.h\n");
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    s.runAndWait("makefileAct");
    TsEditeurChild *main = s.open(folder + "/main.cpp");
    QVERIFY(main);
    QTRY_VERIFY_WITH_TIMEOUT(codeModelMarks(main).join('\n').contains("'generated.h' file not found"), 90000);
    // Told again, not started again.
    const qint64 server = s.window->findChild<CodeModel *>()->clientOf(main->documentFile())->processId();
    // Builds outside the editor's view: main.cpp itself does not change, so nothing typed could
    // make the server look at the header again.
    s.runAndWait("buildAct");
    QVERIFY(QFile::exists(folder + "/generated.h"));
    QTRY_VERIFY2_WITH_TIMEOUT(codeModelMarks(main).isEmpty(), qPrintable(codeModelMarks(main).join('\n')), 60000);
    // The process id noted before the build is still the same, so the mark went without a restart,
    // which would have meant parsing everything anew.
    QCOMPARE(s.window->findChild<CodeModel *>()->clientOf(main->documentFile())->processId(), server);
}

// In the last row no command has run, so there is no database at all and the server has only the
// code model's fallback flags to go by.
void TestCodeModel::formsBeforeTheFirstBuild_data()
{
    QTest::addColumn<bool>("cmake");
    QTest::addColumn<bool>("configured"); // the Makefile command ran first
    QTest::newRow("qmake") << false << true;
    QTest::newRow("CMake") << true << true;
    QTest::newRow("CMake, a plain widgets source before any configuration") << true << false;
}

// A project with a form, opened before any build: no false error, and F2 on
// setupUi opens the form's generated header. Before any configuration a plain
// widgets source finds Qt's headers and the C++ standard.
void TestCodeModel::formsBeforeTheFirstBuild()
{
    QFETCH(bool, cmake);
    QFETCH(bool, configured);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calc");
    writeWidgetsProject(folder, cmake);
    // Replaces most of the plain project's files by ones with a form. The header includes
    // ui_calculatorform.h, which no file of the project provides and which has to be generated
    // before the server can read it.
    if (configured) {
        writeFile(folder + "/calculatorform.ui",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>CalculatorForm</class>\n"
                  " <widget class=\"QWidget\" name=\"CalculatorForm\">\n"
                  "  <widget class=\"QPushButton\" name=\"pushButton\"/>\n </widget>\n</ui>\n");
        writeFile(folder + "/calculatorform.h", "#pragma once\n#include <QWidget>\n#include \"ui_calculatorform.h\"\n\n"
                                                "class CalculatorForm : public QWidget\n{\n    Q_OBJECT\npublic:\n"
                                                "    explicit CalculatorForm(QWidget *parent = nullptr);\n"
                                                "    int total() const;\nprivate:\n    Ui::CalculatorForm ui;\n};\n");
        writeFile(folder + "/calculatorform.cpp", "#include \"calculatorform.h\"\n\n"
                                                  "CalculatorForm::CalculatorForm(QWidget *parent) : QWidget(parent)\n{\n"
                                                  "    ui.setupUi(this);\n    ui.pushButton->setText(QString());\n}\n\n"
                                                  "int CalculatorForm::total() const\n{\n    return 42;\n}\n");
        if (cmake)
            writeFile(folder + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.16)\nproject(calc LANGUAGES CXX)\n"
                                                  "find_package(Qt6 REQUIRED COMPONENTS Widgets)\nqt_standard_project_setup()\n"
                                                  "qt_add_executable(calc main.cpp calculatorform.cpp calculatorform.h calculatorform.ui)\n"
                                                  "target_link_libraries(calc PRIVATE Qt6::Widgets)\n");
        else
            writeFile(folder + "/calc.pro", "QT += widgets\nSOURCES = main.cpp calculatorform.cpp\n"
                                            "HEADERS = calculatorform.h\nFORMS = calculatorform.ui\n");
    }
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    if (configured)
        s.runAndWait("makefileAct");
    // With a form the source that calls setupUi is opened, as it depends on the generated header.
    // Without configuration it is main.cpp, which needs the Qt headers to be found.
    const QString opened = folder + (configured ? "/calculatorform.cpp" : "/main.cpp");
    QSignalSpy read(s.window->findChild<DiagnosticsStore *>(), &DiagnosticsStore::changed);
    TsEditeurChild *source = s.open(opened);
    QVERIFY(source);
    const QString canonical = QFileInfo(opened).canonicalFilePath();
    // An empty list of marks is also what a document has before the server has spoken, so the test
    // first waits for its report on this file.
    QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{canonical}), 90000);
    // The last word of the server on the document: no error.
    QTRY_VERIFY2_WITH_TIMEOUT(codeModelMarks(source).isEmpty(), qPrintable(codeModelMarks(source).join('\n')), 30000);
    // Neither the qmake nor the CMake location may hold a program: the generated header must not
    // have come from a full build.
    QVERIFY(!QFile::exists(folder + "/calc") && !QFile::exists(folder + "/build/calc"));
    if (!configured)
        return;
    putCaret(source, "setupUi", 2);
    // The jump only works if the header exists as a real file that can be opened, not merely as
    // text known to the server.
    s.action("definitionAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.active()->displayName(), QStringLiteral("ui_calculatorform.h"), 60000);
    QVERIFY2(s.active()->textCursor().block().text().contains("setupUi"), qPrintable(s.active()->textCursor().block().text()));
}

// Inside a call the tip shows the signatures, the current parameter in bold,
// following the commas typed; ")" closes it.
void TestCodeModel::parameterHelp()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    Session s(QString(), QByteArray(), QByteArray(), true);
    writeFile(s.file("a.cpp"), "#include <QString>\n\nQString f(int n)\n{\n    return QString(\"%1 %2\");\n}\n");
    TsEditeurChild *child = s.open(s.file("a.cpp"));
    QVERIFY(child);
    // A call typed before the document has a client would ask nobody, and the tip would never
    // come.
    QTRY_VERIFY_WITH_TIMEOUT(s.window->findChild<CodeModel *>()->clientOf(child->documentFile()), 10000);
    // Puts the caret between the closing parenthesis of the string and the semicolon, so that
    // .arg( continues the expression.
    putCaret(child, "\");", 2);
    CodeAssist *assist = child->codeAssist();
    QTest::keyClicks(child, ".arg(");
    QTRY_VERIFY_WITH_TIMEOUT(assist->isShowingSignatures(), 60000);
    QVERIFY2(assist->signaturesShown().contains("arg("), qPrintable(assist->signaturesShown()));
    // The first line is the active signature; its first parameter is the current one.
    auto currentParameter = [assist] {
        // Takes the text up to the first <br>, the active signature, and counts the commas before
        // the bold part: "arg(a, <b>b</b>)" has one, so the current parameter is number 1, counted
        // from 0.
        const QString first = assist->signaturesShown().section("<br>", 0, 0);
        const QString bold = first.section("<b>", 1).section("</b>", 0, 0);
        return std::make_pair(first.left(first.indexOf("<b>")).count(','), bold);
    };
    QCOMPARE(currentParameter().first, 0);
    QTest::keyClicks(child, "n,");
    // The tip is still the old one when the comma has been typed and changes with the server's
    // next answer.
    QTRY_COMPARE_WITH_TIMEOUT(currentParameter().first, 1, 60000);
    QVERIFY2(!currentParameter().second.isEmpty(), qPrintable(assist->signaturesShown()));
    QTest::keyClicks(child, " 2)");
    QTRY_VERIFY_WITH_TIMEOUT(!assist->isShowingSignatures(), 60000);
    // Escape closes it too.
    QTest::keyClicks(child, ".arg(");
    QTRY_VERIFY_WITH_TIMEOUT(assist->isShowingSignatures(), 60000);
    QTest::keyClick(child, Qt::Key_Escape);
    // Closed at once: Escape does not wait for the server, unlike the parenthesis above.
    QVERIFY(!assist->isShowingSignatures());
}

// Two fixes, each applied in three ways, give six rows. One changes the marked text itself, the
// other adds a line far from it at the top of the file.
void TestCodeModel::quickFixes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("marked");   // the text under the mark
    QTest::addColumn<QString>("fix");      // in the fix's title
    QTest::addColumn<QString>("expected"); // in the text once it is applied
    QTest::addColumn<QString>("how");      // menu: Ctrl+. at the caret; click, key: from the mark's tooltip
    // pushButon lacks a t, while the struct has the right spelling, so clangd can offer the member
    // that was meant.
    const QByteArray member = "struct Form\n{\n    int pushButton = 0;\n};\n\nint f(Form ui)\n{\n    return ui.pushButon;\n}\n";
    // b.cpp, open beside it, makes <vector> known to the server.
    const QByteArray include = "#include <string>\n\nint g()\n{\n    std::vector<int> v;\n    return int(v.size());\n}\n";
    for (const char *how : {"menu", "click", "key"}) {
        QTest::addRow("misspelled member, %s", how)
            << member << "pushButon" << "change 'pushButon' to 'pushButton'" << "return ui.pushButton;" << how;
        QTest::addRow("missing include, %s", how)
            << include << "vector" << "Include <vector>" << "#include <vector>" << how;
    }
}

// clangd's fix of a diagnostic, from Ctrl+. or from the tooltip of its
// underline (its link clicked, or Ctrl+. while it is shown): applied, it is one
// step of undo.
void TestCodeModel::quickFixes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, marked);
    QFETCH(QString, fix);
    QFETCH(QString, expected);
    QFETCH(QString, how);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    Session s(QString(), QByteArray(), QByteArray(), true);
    writeFile(s.file("b.cpp"), "#include <vector>\n\nstd::vector<int> numbers;\n");
    TsEditeurChild *other = s.open(s.file("b.cpp"));
    QVERIFY(other);
    writeFile(s.file("a.cpp"), bytes);
    TsEditeurChild *child = s.open(s.file("a.cpp"));
    QVERIFY(child);
    QTRY_VERIFY_WITH_TIMEOUT(!codeModelMarks(child).isEmpty(), 60000);
    // One character into the marked text, so the caret is inside the mark and not at its edge.
    putCaret(child, marked, 1);
    if (how == "menu") {
        // The server's index may learn of <vector> a little after the mark: asked again until it offers it.
        QAction *chosen = nullptr;
        QStringList titles;
        // Called again and again by the check around it: each round either looks through the menu
        // that is open or asks for one and reports that it is not there yet.
        QTRY_VERIFY2_WITH_TIMEOUT([&] {
            if (QMenu *menu = child->findChild<QMenu *>("quickFixMenu"); menu && menu->isVisible()) {
                // Opened with its first fix chosen, so that Return applies it.
                if (menu->activeAction() != menu->actions().value(0))
                    return false;
                // Emptied in each round, so a failure lists the titles of the last menu only.
                titles.clear();
                for (QAction *action : menu->actions()) {
                    titles << action->text();
                    if (action->text().contains(fix))
                        chosen = action;
                }
                // A menu without the wanted fix is closed, or the next round would find the same
                // one open and never ask the server again.
                if (!chosen)
                    menu->close();
                return chosen != nullptr;
            }
            s.action("quickFixAct")->trigger();
            return false;
        }(), qPrintable(titles.join('\n')), 60000);
        // Triggering the action from code applies the fix but leaves the menu open, so it is
        // closed afterwards.
        chosen->trigger();
        qobject_cast<QWidget *>(chosen->parent())->close();
    } else {
        CodeAssist *assist = child->codeAssist();
        // The caret's rectangle is in coordinates of the viewport and the event also needs the
        // screen's, so both are worked out once.
        const QPoint local = child->cursorRect().center();
        const QPoint global = child->viewport()->mapToGlobal(local);
        QTRY_VERIFY2_WITH_TIMEOUT([&] {
            if (assist->isOfferingFix())
                return true;
            // Stands for the mouse resting over the mark. It is sent again until the fix is
            // offered, because the server has to be asked for it first.
            QHelpEvent help(QEvent::ToolTip, local, global);
            QCoreApplication::sendEvent(child->viewport(), &help);
            return false;
        }(), qPrintable(codeModelMarks(child).join('\n')), 60000);
        QVERIFY2(assist->fixOffered().contains(fix), qPrintable(assist->fixOffered()));
        auto *tip = child->findChild<QLabel *>("fixTip");
        QVERIFY(tip && tip->isVisible());
        // The tip is rich text, so the title is searched for in escaped form: Include <vector>
        // stands there as Include &lt;vector&gt;.
        QVERIFY2(tip->text().contains(fix.toHtmlEscaped()), qPrintable(tip->text()));
        if (how == "click") {
            // The link is the tip's last line.
            const int inside = tip->margin() + tip->frameWidth();
            // Aims at the last line of the tip: a few pixels in from the left, and half a line's
            // height above the lower margin.
            QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(inside + 4, tip->height() - inside - tip->fontMetrics().height() / 2));
        } else {
            // Ctrl comes down first, a key of its own.
            QTest::keyPress(child, Qt::Key_Control, Qt::ControlModifier);
            // Most keys end a tooltip, but Ctrl alone must not, or the shortcut could never be
            // completed while the tip is shown.
            QVERIFY(assist->isOfferingFix());
            s.action("quickFixAct")->trigger();
            QTest::keyRelease(child, Qt::Key_Control);
        }
        QVERIFY(!assist->isOfferingFix());
    }
    QVERIFY2(child->documentText().contains(expected), qPrintable(child->documentText()));
    // The mark goes because the server finds the text in order, so this also shows that the fix
    // was reported to it as an edit.
    QTRY_VERIFY_WITH_TIMEOUT(codeModelMarks(child).isEmpty(), 60000);
    // The status bar no longer speaks of the error fixed.
    QTRY_VERIFY2(!s.window->statusBar()->currentMessage().contains(marked),
                 qPrintable(s.window->statusBar()->currentMessage()));
    // A single undo has to give back the original bytes, even where the fix consists of several
    // edits.
    s.action("undoAct")->trigger();
    QCOMPARE(child->documentText().toUtf8(), bytes);
}

void TestCodeModel::renameAcrossFiles_data()
{
    QTest::addColumn<QString>("at");      // in main.cpp: the caret goes to its start
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("places"); // in the three files; 0: clangd refuses
    // The declaration in the header, the definition and the call in main.cpp make three places.
    QTest::newRow("a method") << "total()" << "sum" << 3;
    // Three again: the member in the header, its use in Counter::total and the assignment in
    // main.cpp.
    QTest::newRow("a member") << "count = 2" << "amount" << 3;
    QTest::newRow("a Qt class") << "QString s" << "Text" << 0;
}

// Rename changes the documents of a header and two sources, none of the files
// until Save All; one undo a document restores it; a Qt class is refused with clangd's reason.
void TestCodeModel::renameAcrossFiles()
{
    QFETCH(QString, at);
    QFETCH(QString, newName);
    QFETCH(int, places);
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calc");
    QDir().mkpath(folder);
    // Serves as input and as reference: the same bytes are compared with the files on disk and
    // with the documents after an undo.
    const QMap<QString, QByteArray> files{
        {"counter.h", "#pragma once\n\nclass Counter\n{\npublic:\n    int total() const;\n    int count = 0;\n};\n"},
        {"counter.cpp", "#include \"counter.h\"\n\nint Counter::total() const\n{\n    return count;\n}\n"},
        {"main.cpp", "#include <QString>\n#include \"counter.h\"\n\nint main()\n{\n    QString s;\n    Counter c;\n"
                     "    c.count = 2;\n    return c.total() + int(s.size());\n}\n"}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeFile(folder + "/" + it.key(), it.value());
    writeFile(folder + "/calc.pro", "CONFIG += console\nSOURCES = counter.cpp main.cpp\nHEADERS = counter.h\n");
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    s.runAndWait("makefileAct");
    TsEditeurChild *main = s.open(folder + "/main.cpp");
    QVERIFY(main);
    // Across files once the index holds them all.
    const QString index = CodeModel::cacheFolderOf(folder) + "/.cache/clangd/index";
    // clangd names its index files after the source they cover, with more behind the name. All
    // three must be there, or the rename would miss files.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(index).entryList({"counter.cpp.*", "counter.h.*", "main.cpp.*"}, QDir::Files).size() == 3, 120000);
    // A member is renamed in documents open already; a method in files opened for it.
    if (QString::fromLatin1(QTest::currentDataTag()) == "a member") {
        // main.cpp is opened again last to make it the active document, as the rename starts from
        // the active one.
        QVERIFY(s.open(folder + "/counter.h"));
        QVERIFY(s.open(folder + "/counter.cpp"));
        QVERIFY(s.open(folder + "/main.cpp") == main);
    }
    putCaret(main, at);
    if (places > 0) {
        // clangd takes the index it wrote into its answers a few seconds later: asked until it answers for all three.
        CodeModelClient *client = s.window->findChild<CodeModel *>()->clientOf(main->documentFile());
        QVERIFY(client);
        // Shared with the answers, which may come after this block is left.
        struct Probe
        {
            // The number of files that the server would edit. While "waiting" is set no further
            // question is sent, so slow answers do not pile up.
            qsizetype answered = 0;
            bool waiting = false;
        };
        const auto probe = std::make_shared<Probe>();
        auto ask = [&] {
            if (probe->waiting)
                return;
            probe->waiting = true;
            // A trial run: the client only hands over the edits and nobody applies them, so the
            // name probe never gets into a document. The second callback clears the flag after a
            // refusal, so that asking goes on.
            client->rename(main->documentFile(), main->textCursor().position(), "probe", [probe](const QJsonValue &result) {
                probe->answered = Lsp::workspaceEdits(result.toObject()).size();
                probe->waiting = false;
            }, [probe](const QString &) { probe->waiting = false; });
        };
        // The comma operator asks first and then looks at the last answer, each time the condition
        // is tried.
        QTRY_VERIFY_WITH_TIMEOUT((ask(), probe->answered == 3), 120000);
    }

    ModalHelper dialogs;
    if (places > 0) {
        // Two dialogs are expected: one takes the new name, the next lists the files concerned and
        // is confirmed. The answers are set up before the action that opens the first.
        dialogs.answer("OK", [&](QWidget *dialog) { dialog->findChild<QLineEdit *>()->setText(newName); });
        dialogs.answer("OK");
    }
    s.action("renameAct")->trigger();
    if (places == 0) {
        // Refused, when it is asked about or when the new name is given.
        QTRY_VERIFY_WITH_TIMEOUT(s.window->statusBar()->currentMessage().startsWith("Cannot rename: "), 60000);
        // Longer than the prefix, so the server's reason does follow it.
        QVERIFY(s.window->statusBar()->currentMessage().size() > QString("Cannot rename: ").size());
        // A refused rename must not have opened any other file.
        QCOMPARE(s.children().size(), 1);
        return;
    }
    QVERIFY(dialogs.waitAnswered(60000));
    QVERIFY2(dialogs.seen.last().text.contains("counter.h"), qPrintable(dialogs.seen.last().text));
    // In the row of the method only main.cpp was open, so the header and the other source have
    // been opened by the rename itself.
    QTRY_COMPARE_WITH_TIMEOUT(s.children().size(), 3, 10000);
    // Cuts the old name out of the text that the caret was put on: "total()" gives total, "count =
    // 2" gives count.
    const QString old = at.section(QRegularExpression("[^A-Za-z]"), 0, 0);
    int changed = 0;
    for (TsEditeurChild *child : s.children()) {
        const QString name = child->displayName();
        // Whole words only, so that a longer word containing the new name is not counted as a
        // place.
        changed += int(child->documentText().count(QRegularExpression("\\b" + newName + "\\b")));
        QVERIFY2(!child->documentText().contains(QRegularExpression("\\b" + old + "\\b")), qPrintable(child->documentText()));
        // Nothing on disk yet.
        QCOMPARE(readFile(folder + "/" + name), files.value(name));
        // All three documents must count as unsaved, as that is what Save All goes by.
        QVERIFY(child->document()->isModified());
    }
    QCOMPARE(changed, places);
    // One undo a document gives it back byte for byte; redone, Save All writes them.
    for (TsEditeurChild *child : s.children()) {
        // Each document has its own undo history, so each is undone and redone by itself.
        child->document()->undo();
        QCOMPARE(child->documentText().toUtf8(), files.value(child->displayName()));
        child->document()->redo();
    }
    s.action("saveAllAct")->trigger();
    for (TsEditeurChild *child : s.children()) {
        // After the redo the files must hold the renamed text, compared byte by byte with the
        // documents.
        QCOMPARE(readFile(folder + "/" + child->displayName()), child->documentText().toUtf8());
        QVERIFY(!child->document()->isModified());
    }
}

// The rule is the same for all lines together: comments are taken off only if every line that is
// not blank has them, and otherwise added to all of these.
void TestCodeModel::lineComments_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("toggled");
    // The smallest indentation is four, so the slashes go in at that column on each line and y();
    // keeps its other four blanks behind them. The blank line is neither counted for the
    // indentation nor commented.
    QTest::newRow("commented at the smallest indentation")
        << QStringList{"    if (x)", "        y();", "", "    z();"}
        << QStringList{"    // if (x)", "    //     y();", "", "    // z();"};
    // At most one blank goes with the slashes: "    //     y();" returns to eight blanks, and
    // "//z();" without any is accepted as well.
    QTest::newRow("all commented: uncommented")
        << QStringList{"    // if (x)", "    //     y();", "//z();"} << QStringList{"    if (x)", "        y();", "z();"};
    // One line without a comment is enough to comment all, so the first gets a second pair of
    // slashes. This way the next toggle gives both lines back as they were.
    QTest::newRow("some commented: all commented")
        << QStringList{"// a();", "b();"} << QStringList{"// // a();", "// b();"};
    QTest::newRow("blank lines alone: unchanged") << QStringList{"", "   "} << QStringList{"", "   "};
}

void TestCodeModel::lineComments()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, toggled);
    QCOMPARE(CodeFormat::toggleLineComments(lines), toggled);
    // Twice is once undone, for lines that were not all commented.
    if (!lines.join("").contains("//") && !lines.join("").trimmed().isEmpty())
        QCOMPARE(CodeFormat::toggleLineComments(toggled), lines);
}

void TestCodeModel::formatting_data()
{
    QTest::addColumn<QByteArray>("style");   // the project's .clang-format; empty: none
    QTest::addColumn<QString>("command");    // the action
    QTest::addColumn<QString>("formatted");  // the text after it; empty: unchanged
    const QByteArray text = "int  f( int a ){return a;}\nint   g() {  return 2; }\n";
    QTest::newRow("document, Qt's style") << QByteArray() << "formatDocumentAct"
                                          << "int f(int a)\n{\n    return a;\n}\nint g()\n{\n    return 2;\n}\n";
    // The style file set here must win over the built-in one: LLVM keeps these short functions on
    // one line.
    QTest::newRow("document, the project's style") << QByteArray("BasedOnStyle: LLVM\nIndentWidth: 2\n")
                                                   << "formatDocumentAct"
                                                   << "int f(int a) { return a; }\nint g() { return 2; }\n";
    // The caret is on the second line, so the first keeps its odd blanks; only the line with the
    // caret is handed to the formatter.
    QTest::newRow("the caret's line") << QByteArray() << "formatAct"
                                      << "int  f( int a ){return a;}\nint g()\n{\n    return 2;\n}\n";
    QTest::newRow("comments") << QByteArray() << "commentAct"
                              << "int  f( int a ){return a;}\n// int   g() {  return 2; }\n";
    QTest::newRow("clang-format missing") << QByteArray() << "formatDocumentAct" << QString();
}

// Format and Comment change the document as one step of undo, the caret on its
// text; nothing is written to the file.
void TestCodeModel::formatting()
{
    QFETCH(QByteArray, style);
    QFETCH(QString, command);
    QFETCH(QString, formatted);
    const bool missing = QString::fromLatin1(QTest::currentDataTag()) == "clang-format missing";
    if (!missing && QStandardPaths::findExecutable("clang-format").isEmpty())
        QSKIP("clang-format is not installed");
    Session s;
    // The source lies in a subfolder and the style file one level above it, so the style has to be
    // found by searching upwards.
    QDir().mkpath(s.file("src"));
    if (!style.isEmpty())
        writeFile(s.file(".clang-format"), style);
    const QByteArray bytes = "int  f( int a ){return a;}\nint   g() {  return 2; }\n";
    writeFile(s.file("src/a.cpp"), bytes);
    TsEditeurChild *child = s.open(s.file("src/a.cpp"));
    QVERIFY(child);
    putCaret(child, "return 2", 2);
    const QString before = child->document()->toRawText();
    QTemporaryDir emptyFolder;
    // Optional, so that only the last row loses its PATH, and declared after the empty folder so
    // that the guard is destroyed before that folder is.
    std::optional<PathGuard> path;
    if (missing)
        path.emplace(emptyFolder.path());
    s.action(command.toLatin1())->trigger();
    if (missing) {
        QCOMPARE(s.window->statusBar()->currentMessage(),
                 QStringLiteral("Formatting needs clang-format: install the package clang-format."));
        // Compared as raw text taken before the command: not even the caret's line may have been
        // touched when the program is missing.
        QCOMPARE(child->document()->toRawText(), before);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(child->documentText(), formatted, 20000);
    // The caret stays on its text.
    QVERIFY2(child->textCursor().block().text().contains("return 2"), qPrintable(child->textCursor().block().text()));
    // The file still has its old bytes: formatting is an edit like any other and is saved only
    // when the user says so.
    QCOMPARE(readFile(s.file("src/a.cpp")), bytes);
    // One undo gives the text back as it was.
    s.action("undoAct")->trigger();
    // One undo must take back all the replacements, however many places the formatter changed.
    QCOMPARE(child->documentText(), QString::fromLatin1(bytes));
}

// As the tests open windows and widgets, the macro has to provide a QApplication; the moc output
// follows because the test class is defined in this source.
QTEST_MAIN(TestCodeModel)
#include "tst_codemodel.moc"

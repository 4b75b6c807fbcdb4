#include "editor/tsediteurchild.h"
#include "fixtures.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

// Files of several megabytes: every part of them stays reachable and they
// open without holding the window up.

namespace {

// About `megabytes` MB of C++, in lines of about 60 characters.
QByteArray generatedSource(int megabytes)
{
    QByteArray bytes;
    bytes.reserve(megabytes * 1024 * 1024 + 100);
    for (int line = 1; bytes.size() < megabytes * 1024 * 1024; ++line)
        bytes += "static int value" + QByteArray::number(line) + "(int x) { return x * " + QByteArray::number(line)
                 + "; } // QString\n";
    return bytes;
}

// Where the block's lines were put, or nothing when it has not been laid out.
std::optional<qreal> laidOutAt(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return std::nullopt;
    return layout->position().y();
}

} // namespace

class TestLargeFile : public QObject
{
    Q_OBJECT

private slots:
    void everyPartStaysReachable_data();
    void everyPartStaysReachable();
};

// A key typed at any moment after a large file is shown, even while the editor
// is still laying the text out, leaves the whole text laid out and the end of
// the document reachable.
void TestLargeFile::everyPartStaysReachable_data()
{
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<bool>("afterIdling");

    QTest::newRow("typed at the top at once") << false << false;
    QTest::newRow("typed at the end at once") << true << false;
    QTest::newRow("typed at the top once idle") << false << true;
    QTest::newRow("typed at the end once idle") << true << true;
}

void TestLargeFile::everyPartStaysReachable()
{
    QFETCH(bool, atTheEnd);
    QFETCH(bool, afterIdling);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    writeFile(path, generatedSource(6));
    Session session(path);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor);

    if (afterIdling)
        QTRY_VERIFY_WITH_TIMEOUT(laidOutAt(editor->document()->lastBlock()), 60000);
    if (atTheEnd)
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);

    QTRY_VERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
    const std::optional<qreal> last = laidOutAt(editor->document()->lastBlock());
    const std::optional<qreal> early = laidOutAt(editor->document()->findBlockByNumber(1000));
    QVERIFY(last);
    QVERIFY(early);
    QVERIFY(*last > *early);
}

QTEST_MAIN(TestLargeFile)
#include "tst_largefile.moc"

#include "editor/tsediteurchild.h"

#include "project/platform.h"
#include "project/wholefile.h"
#include "editor/documentformat.h"
#include "editor/highlighter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTextBlock>

namespace {

int untitledCounter = 1;

// Shows the wait cursor while a file is read or written.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The end of the line before a block, kept on the block where it is not the
// document's usual one. Kept there rather than on the line's own block, it
// stays right through edits: a line split in two keeps its end on the second
// half, where it still is in the file, and the new end between the halves is
// the usual one; a line end deleted takes its block, and its mark, with it.
struct LineEndBefore : QTextBlockUserData
{
    explicit LineEndBefore(LineEnd end) : end(end) {}
    LineEnd end;
};

} // namespace

TsEditeurChild::TsEditeurChild(const char *encoding, const Platform &platformOfFiles)
    : encodingName(encoding), platform(platformOfFiles), format(newDocumentFormat(platform))
{
    format.encoding = qstrcmp(encoding, "UTF-8") == 0 ? QStringConverter::Utf8 : QStringConverter::Latin1;
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    // Latin text in a fixed-pitch font has no ligatures or kerning to apply:
    // skipping the shaping makes laying out large files noticeably cheaper.
    // Scripts that cannot be read unshaped are still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAttribute(Qt::WA_DeleteOnClose);
    new Highlighter(document()); // owned by the document

    // A document filled at once is laid out a piece at a time from the event
    // loop. An edit landing before that is done would end it early, leaving
    // the rest of the text without a place on screen, never drawn nor reached:
    // such an edit first finishes the layout.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (removed != 0 || added != document()->characterCount())
            document()->documentLayout()->documentSize();
    });
}

void TsEditeurChild::newDocument()
{
    untitled = true;
    documentPath = tr("document%1.txt").arg(untitledCounter++);
    setWindowTitle(documentPath + QLatin1String("[*]"));
    connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified);
}

bool TsEditeurChild::loadDocument(const QString &fileName, std::optional<QStringConverter::Encoding> encoding)
{
    // A named pipe or a device would block the read, and a folder has no text.
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile()) {
        QMessageBox::warning(this, tr("MDI"), tr("Cannot read file %1:\n%2.").arg(fileName, tr("not a regular file")));
        return false;
    }
    QFile file(fileName);
    QByteArray bytes;
    bool read = file.open(QIODevice::ReadOnly);
    if (read) {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        QMessageBox::warning(this, tr("MDI"), tr("Cannot read file %1:\n%2.").arg(fileName, file.errorString()));
        return false;
    }

    {
        WaitCursor wait;
        const LoadedText loaded = encoding ? decodeDocument(bytes, platform, *encoding)
                                           : decodeDocument(bytes, platform);
        format = loaded.format;
        setPlainText(loaded.text);
        markOtherLineEnds(loaded.otherEnds);
    }
    bindToFile(fileName);
    // Unique: a document reopened in another encoding is loaded again.
    connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified,
            Qt::UniqueConnection);
    return true;
}

QString TsEditeurChild::documentText() const
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into blanks.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool TsEditeurChild::reopenAs(QStringConverter::Encoding encoding)
{
    if (untitled) {
        format.encoding = encoding;
        return true;
    }
    if (!askToSave())
        return false;
    return loadDocument(documentPath, encoding);
}

void TsEditeurChild::markOtherLineEnds(const QList<OtherLineEnd> &otherEnds)
{
    QTextBlock block = document()->begin();
    int number = 0;
    for (const OtherLineEnd &other : otherEnds) {
        const int before = int(other.line) + 1;
        for (; number < before && block.isValid(); ++number)
            block = block.next();
        if (block.isValid())
            block.setUserData(new LineEndBefore(other.end));
    }
}

QList<OtherLineEnd> TsEditeurChild::otherLineEnds() const
{
    QList<OtherLineEnd> otherEnds;
    if (!format.mixedLineEnds)
        return otherEnds;
    qsizetype line = 0;
    for (QTextBlock block = document()->begin().next(); block.isValid(); block = block.next(), ++line)
        if (const auto *mark = static_cast<LineEndBefore *>(block.userData()))
            otherEnds.append({line, mark->end});
    return otherEnds;
}

bool TsEditeurChild::writeDocument(const QString &fileName)
{
    const QString text = documentText();
    const qsizetype bad = firstUnencodable(text, format.encoding);
    if (bad >= 0) {
        // Writing it would silently turn the character into '?'.
        const TextPosition at = positionAt(text, bad);
        QMessageBox::warning(this, tr("MDI"),
                             tr("Cannot write file %1:\nthe character at line %2, column %3 does not exist "
                                "in ISO 8859-1. Nothing was written.")
                                 .arg(fileName)
                                 .arg(at.line)
                                 .arg(at.column));
        return false;
    }

    bool written;
    QString error;
    {
        WaitCursor wait;
        written = writeWholeFile(fileName, encodeDocument(text, format, otherLineEnds()), &error);
    }
    if (!written) {
        QMessageBox::warning(this, tr("MDI"), tr("Cannot write file %1:\n%2.").arg(fileName, error));
        return false;
    }

    bindToFile(fileName);
    return true;
}

bool TsEditeurChild::saveDocument()
{
    if (untitled)
        return saveDocumentAs();
    return writeDocument(documentPath);
}

bool TsEditeurChild::saveDocumentAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save As"), documentPath);
    if (fileName.isEmpty())
        return false;
    return writeDocument(fileName);
}

void TsEditeurChild::bindToFile(const QString &fileName)
{
    documentPath = QFileInfo(fileName).canonicalFilePath();
    untitled = false;
    document()->setModified(false);
    setWindowModified(false);
    setWindowTitle(displayName() + QLatin1String("[*]"));
}

bool TsEditeurChild::askToSave()
{
    if (!document()->isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("MDI"), tr("'%1' has been modified.\nDo you want to save your changes?").arg(displayName()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return saveDocument();
    return answer == QMessageBox::No;
}

void TsEditeurChild::closeEvent(QCloseEvent *event)
{
    if (askToSave())
        event->accept();
    else
        event->ignore();
}

void TsEditeurChild::keyPressEvent(QKeyEvent *event)
{
    QTextEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Insert)
        emit insertKeyPressed();
    // Return and Shift+Return break the line; Ctrl+Return and the like insert nothing.
    else if (event->key() == Qt::Key_Return
             && (event->matches(QKeySequence::InsertParagraphSeparator)
                 || event->matches(QKeySequence::InsertLineSeparator)))
        emit enterKeyPressed();
}

void TsEditeurChild::documentWasModified()
{
    setWindowModified(document()->isModified());
}

QString TsEditeurChild::displayName() const
{
    return fileNameOnly(documentPath);
}

QString TsEditeurChild::documentFile() const
{
    return documentPath;
}

QString TsEditeurChild::fileNameOnly(const QString &path)
{
    return QFileInfo(path).fileName();
}

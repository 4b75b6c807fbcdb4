#include "editor/tsediteurchild.h"

#include "project/platform.h"
#include "project/wholefile.h"
#include "editor/documentformat.h"
#include "editor/highlighter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

int untitledCounter = 1;

// Shows the wait cursor while a file is read or written.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TsEditeurChild::TsEditeurChild(const char *encoding)
    : encodingName(encoding), crlf(Platform::native().documentsCrLf)
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    // Latin-1 text in a fixed-pitch font has no ligatures or kerning to apply:
    // skipping the shaping makes laying out large files noticeably cheaper.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAttribute(Qt::WA_DeleteOnClose);
    new Highlighter(document()); // owned by the document
}

void TsEditeurChild::newDocument()
{
    untitled = true;
    documentPath = tr("document%1.txt").arg(untitledCounter++);
    setWindowTitle(documentPath + QLatin1String("[*]"));
    connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified);
}

bool TsEditeurChild::loadDocument(const QString &fileName)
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
        const LoadedText loaded = decodeDocument(bytes);
        if (!Platform::native().documentsCrLf)
            crlf = loaded.crlf;
        setPlainText(loaded.text);
    }
    bindToFile(fileName);
    connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified);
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

bool TsEditeurChild::writeDocument(const QString &fileName)
{
    const QString text = documentText();
    const qsizetype bad = firstUnencodable(text);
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
        written = writeWholeFile(fileName, encodeDocument(text, crlf), &error);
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

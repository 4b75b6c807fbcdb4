#include "editor/tsediteurchild.h"

#include "editor/codeassist.h"
#include "editor/documentfile.h"
#include "editor/documentformat.h"
#include "editor/highlighter.h"
#include "editor/linelayout.h"
#include "editor/linenumbergutter.h"
#include "core/platform.h"
#include "core/wholefile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

int untitledCounter = 1;

// A large file goes in a piece at a time: the first screenful, then from the
// event loop as many pieces as fit in a slice of its time. Pieces of whole
// lines keep the work of each small; slices of several pieces save turns of
// the loop, each of which also repaints the scroll bar and the status bar.
constexpr qsizetype firstScreenLines = 200;
qsizetype loadPieceLength = 16384;
constexpr int loadSliceMilliseconds = 8;
// How long the rest of a file waits for its first screen to be drawn.
constexpr int firstPaintWait = 50;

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

// The mark of a character that stands in for a kept one. An object type,
// because text typed after such a character does not take it over.
constexpr int keptObjectType = QTextFormat::UserObject + 1;

QTextCharFormat keptFormat(QTextCharFormat format = QTextCharFormat())
{
    format.setObjectType(keptObjectType);
    return format;
}

// The mark of a U+FFFD that stands for a byte of the file that is not UTF-8,
// and the byte.
constexpr int undecodedObjectType = QTextFormat::UserObject + 2;
constexpr int undecodedByteProperty = QTextFormat::UserProperty + 1;

// Puts plain text in at the cursor, kept characters stood in for and marked.
void insertKeepingCharacters(QTextCursor &cursor, QString text)
{
    const QList<KeptCharacter> kept = standInKeptCharacters(text);
    qsizetype from = 0;
    for (const KeptCharacter &character : kept) {
        if (character.position > from)
            cursor.insertText(text.sliced(from, character.position - from));
        cursor.insertText(QString(text.at(character.position)), keptFormat(cursor.charFormat()));
        from = character.position + 1;
    }
    if (from < text.size())
        cursor.insertText(text.sliced(from));
}

// Whether the key changes the text, rather than moving, selecting or copying.
bool wouldEdit(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    const QString text = event->text();
    return !text.isEmpty()
           && (text.front().isPrint() || QStringView(u"\b\t\r\x7f").contains(text.front()));
}

} // namespace

TsEditeurChild::TsEditeurChild(const char *encoding, const Platform &platformOfFiles)
    : encodingName(encoding), platform(platformOfFiles), format(newDocumentFormat(platform))
{
    document()->setDocumentLayout(new LineLayout(document())); // owned by the document
    format.encoding = qstrcmp(encoding, "UTF-8") == 0 ? QStringConverter::Utf8 : QStringConverter::Latin1;
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    // Latin text in a fixed-pitch font has no ligatures or kerning to apply:
    // skipping the shaping makes laying out large files noticeably cheaper.
    // Scripts that cannot be read unshaped are still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    baseFontSize = font.pointSize();
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAttribute(Qt::WA_DeleteOnClose);
    new Highlighter(document()); // owned by the document
    connect(&loadTimer, &QTimer::timeout, this, &TsEditeurChild::loadNextPiece);

    gutter = new LineNumberGutter(this);
    connect(gutter, &LineNumberGutter::neededWidthChanged, this, [this](int width) {
        if (!gutter->isHidden())
            setViewportMargins(width, 0, 0, 0);
    });
    setViewportMargins(gutter->neededWidth(), 0, 0, 0);
    assist = new CodeAssist(this);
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
    std::optional<ReadAhead> ahead = encoding ? std::nullopt : takeReadAhead(fileName, platform);
    // A large file read ahead shows its first lines while the rest is read.
    QString firstLines = ahead ? ahead->firstLines() : QString();
    std::optional<DocumentFile> file;
    if (firstLines.isEmpty()) {
        if (ahead)
            file = std::exchange(ahead, std::nullopt)->take();
        else {
            WaitCursor wait;
            file = readDocumentFile(fileName, platform, encoding);
        }
        if (file->status != DocumentFile::Read) {
            showReadFailure(fileName, *file);
            return false;
        }
    }
    // Reading it again drops what an earlier load had not put in yet.
    loadTimer.stop();
    pendingRead.reset();
    if (ahead)
        pendingRead.emplace(std::move(*ahead));
    if (file) {
        takeFile(std::move(*file));
    } else {
        loadText = std::move(firstLines);
        loadEnds.clear();
        loadKept.clear();
        loadUndecoded.clear();
        firstUndecodedLine = 0;
    }
    replacementsAccepted = false;
    document()->setUndoRedoEnabled(false);
    startPuttingIn();
    bindToFile(fileName);
    documentMarks.reset();
    if (isLoading()) {
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    } else {
        loadNextPiece(); // nothing more: the load ends at once
    }
    return true;
}

void TsEditeurChild::showReadFailure(const QString &fileName, const DocumentFile &file)
{
    QMessageBox::warning(this, tr("MDI"),
                         tr("Cannot read file %1:\n%2.")
                             .arg(fileName, file.status == DocumentFile::NotRegular ? tr("not a regular file")
                                                                                    : file.errorString));
}

void TsEditeurChild::takeFile(DocumentFile &&file)
{
    format = file.loaded.format;
    loadText = std::move(file.loaded.text);
    loadEnds = std::move(file.loaded.otherEnds);
    loadKept = std::move(file.kept);
    loadUndecoded = std::move(file.loaded.undecoded);
    firstUndecodedLine = loadUndecoded.isEmpty() ? 0 : positionAt(loadText, loadUndecoded.front().position).line;
}

void TsEditeurChild::startPuttingIn()
{
    loadOffset = 0;
    loadedLength = pieceEnd(loadText, 0, loadPieceLength, firstScreenLines);
    loadLines = 0;
    markedEnds = 0;
    markedKept = 0;
    markedUndecoded = 0;
    awaitedLine = 0;
    typingRefused = false;
    setPlainText(loadText.first(loadedLength));
    markOtherLineEnds();
    markKeptCharacters();
    markUndecodedBytes();
    // The rest goes in once the first screen is drawn (paintEvent), or after
    // a while if it is not, as in a window that is not shown.
    if (pendingRead || loadedLength < loadText.size())
        loadTimer.start(firstPaintWait);
}

void TsEditeurChild::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (isLoading() && loadTimer.interval() != 0)
        loadTimer.start(0);
}

bool TsEditeurChild::takeWholeRead()
{
    DocumentFile file = std::exchange(pendingRead, std::nullopt)->take();
    if (file.status != DocumentFile::Read) {
        // The file could not be read after all (it went away, a read failed):
        // what is shown of it must not be saved over it.
        loadTimer.stop();
        loadText.clear();
        const QString fileName = std::exchange(documentPath, QString());
        untitled = true;
        showReadFailure(fileName, file);
        auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (frame)
            frame->close();
        else
            close();
        return false;
    }
    const DocumentFormat before = format;
    const QStringView shown = QStringView(loadText).first(loadedLength);
    const bool sameStart = QStringView(file.loaded.text).startsWith(shown);
    takeFile(std::move(file));
    if (!sameStart) {
        // The rest of the file is in another encoding than its first lines
        // seemed to be, or the file changed between the two reads: it is
        // shown again from its start.
        const int line = textCursor().blockNumber() + 1;
        startPuttingIn();
        documentMarks.reset();
        moveToLine(line);
    } else {
        markOtherLineEnds();
    }
    if (format != before)
        emit formatChanged();
    return true;
}

LineLayout *TsEditeurChild::lineLayout() const
{
    return static_cast<LineLayout *>(document()->documentLayout());
}

qsizetype TsEditeurChild::loadLength() const
{
    if (pendingRead)
        return std::max<qsizetype>(loadOffset + loadText.size(), qsizetype(pendingRead->fileSize()));
    return loadOffset + loadText.size();
}

void TsEditeurChild::loadNextPiece()
{
    if (loadTimer.interval() != 0)
        loadTimer.start(0); // the first screen was not drawn in time
    if (pendingRead)
        pendingRead->readTheRest();
    // The rest of the file read ahead is taken once it is read; meanwhile its
    // first lines go in.
    if (pendingRead && pendingRead->isRead() && !takeWholeRead())
        return;
    const qsizetype percentBefore = loadedLength * 100 / std::max<qsizetype>(loadLength(), 1);
    QElapsedTimer slice;
    slice.start();
    while (loadedLength < loadOffset + loadText.size() && !slice.hasExpired(loadSliceMilliseconds)) {
        const qsizetype from = loadedLength - loadOffset;
        const qsizetype end = pieceEnd(loadText, from, loadPieceLength, std::numeric_limits<qsizetype>::max());
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        const QStringView piece = QStringView(loadText).sliced(from, end - from);
        // The layout takes the new lines from here instead of reading them back.
        lineLayout()->expectInsertion(piece);
        cursor.insertText(piece.toString());
        loadedLength = loadOffset + end;
        markOtherLineEnds();
        markKeptCharacters();
        markUndecodedBytes();
        document()->setModified(false);
    }
    releaseLoadedText();

    const bool finished = !pendingRead && loadedLength == loadOffset + loadText.size();
    const bool wasLoading = isLoading();
    if (finished) {
        loadTimer.stop();
        lineLayout()->flushSizeReport();
        loadText = QString();
        loadOffset = 0;
        loadEnds.clear();
        loadKept.clear();
        loadUndecoded.clear();
        setReadOnly(readOnlyFile);
        document()->setUndoRedoEnabled(true);
        document()->setModified(false);
        // Unique: a document reopened in another encoding is loaded again.
        connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified,
                Qt::UniqueConnection);
    } else if (loadedLength * 100 / loadLength() != percentBefore) {
        showLoadProgress();
    }
    if (awaitedLine > 0 && (finished || awaitedLine < document()->blockCount()))
        moveToLine(std::exchange(awaitedLine, 0), std::exchange(awaitedColumn, 0));
    // A caret sent to the end during the load (Ctrl+End) went along with the
    // text put in after it: the view goes to it too.
    else if (finished && wasLoading && textCursor().atEnd())
        ensureCursorVisible();
    if (documentMarks.anchor())
        emit marksChanged();
    if (finished && wasLoading)
        emit loadFinished();
}

void TsEditeurChild::releaseLoadedText()
{
    // The text already in is dropped once it is half of what is held: each
    // character is copied once more at most, and the document and the whole
    // decoded file are never held together.
    const qsizetype in = loadedLength - loadOffset;
    if (pendingRead || in < (1 << 20) || in < loadText.size() / 2)
        return;
    loadText = loadText.sliced(in);
    loadOffset = loadedLength;
}

void TsEditeurChild::setDiagnostics(const QList<Diagnostic> &diagnostics)
{
    documentMarks.set(diagnostics);
    emit marksChanged();
    viewport()->update();
}

void TsEditeurChild::setLineNumbersShown(bool shown)
{
    gutter->setVisible(shown);
    setViewportMargins(shown ? gutter->neededWidth() : 0, 0, 0, 0);
}

bool TsEditeurChild::lineNumbersShown() const
{
    return !gutter->isHidden();
}

int TsEditeurChild::lineCount() const
{
    if (!isLoading())
        return document()->blockCount();
    // While a file comes in, its lines are estimated once from those in
    // already, so that the line numbers keep their width as the rest comes in.
    // Counting them all would delay the first screen of a large file.
    if (loadLines == 0) {
        const qint64 estimate = qint64(document()->blockCount()) * loadLength() / std::max<qsizetype>(loadedLength, 1);
        loadLines = int(std::clamp<qint64>(estimate, document()->blockCount(), std::numeric_limits<int>::max()));
    }
    return loadLines;
}

void TsEditeurChild::jumpTo(const QTextCursor &cursor)
{
    // The scroll bar reaches the lines just put in.
    lineLayout()->flushSizeReport();
    setTextCursor(cursor); // scrolls as little as shows the caret
    const QRect caret = cursorRect();
    const int height = viewport()->height();
    const int margin = std::max(caret.height(), height / 5);
    if (caret.top() >= margin && caret.bottom() <= height - margin)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + caret.top() - height / 3);
}

bool TsEditeurChild::finishLoading()
{
    if (!isLoading())
        return true;
    WaitCursor wait;
    if (pendingRead && !takeWholeRead())
        return false;
    const qsizetype pieceLength = std::exchange(loadPieceLength, loadText.size());
    loadNextPiece();
    loadPieceLength = pieceLength;
    return true;
}

qsizetype TsEditeurChild::setLoadPieceLength(qsizetype characters)
{
    return std::exchange(loadPieceLength, characters);
}

void TsEditeurChild::showLoadProgress()
{
    const int percent = int(std::min<qsizetype>(loadedLength * 100 / std::max<qsizetype>(loadLength(), 1), 99));
    emit statusMessage(typingRefused ? tr("Loading %1%: the document can be edited once it is all in").arg(percent)
                                     : tr("Loading %1%").arg(percent),
                       0);
}

QString TsEditeurChild::documentText() const
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into blanks.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    restoreKeptCharacters(text, 0);
    return text;
}

void TsEditeurChild::restoreKeptCharacters(QString &text, qsizetype from) const
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).unicode() < u'\u204B')
            continue; // below every stand-in: most characters stop here
        const QChar kept = keptOf(text.at(i));
        if (kept.isNull())
            continue;
        // The format of the character before the cursor's position.
        QTextCursor cursor(document());
        cursor.setPosition(int(from + i + 1));
        if (cursor.charFormat().objectType() == keptObjectType)
            text[i] = kept;
    }
}

QMimeData *TsEditeurChild::createMimeDataFromSelection() const
{
    // What is copied holds the kept characters, as the file does.
    const QTextCursor cursor = textCursor();
    QString text = cursor.selectedText();
    const QString shown = text;
    restoreKeptCharacters(text, cursor.selectionStart());
    if (text == shown)
        return QTextEdit::createMimeDataFromSelection();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void TsEditeurChild::insertFromMimeData(const QMimeData *source)
{
    if (readOnlyFile)
        return;
    const QString pasted = source->hasText() ? source->text() : QString();
    if (std::none_of(pasted.cbegin(), pasted.cend(), isKeptCharacter)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Line and paragraph separators pasted break the line, as Return does;
    // the other kept characters are kept.
    QString text = pasted;
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    insertKeepingCharacters(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool TsEditeurChild::reopenAs(QStringConverter::Encoding encoding)
{
    if (untitled) {
        format.encoding = encoding;
        return true;
    }
    if (!askToSave() || !loadDocument(documentPath, encoding))
        return false;
    if (firstUndecodedLine > 0) {
        emit statusMessage(tr("Bytes that are not UTF-8 show as \uFFFD, the first in line %1").arg(firstUndecodedLine),
                           10000);
        QMessageBox::warning(this, tr("MDI"),
                             tr("%1 holds bytes that are not UTF-8, the first in line %2; each of them shows as \uFFFD.\n"
                                "Saving the document as UTF-8 would write \uFFFD in their place.")
                                 .arg(documentPath)
                                 .arg(firstUndecodedLine));
    }
    return true;
}

// Marks the lines of the loaded file whose end is not the usual one, as far
// as the text is in.
void TsEditeurChild::markOtherLineEnds()
{
    for (; markedEnds < loadEnds.size(); ++markedEnds) {
        const OtherLineEnd &other = loadEnds.at(markedEnds);
        QTextBlock block = document()->findBlockByNumber(int(other.line) + 1);
        if (!block.isValid())
            break;
        block.setUserData(new LineEndBefore(other.end));
    }
}

// Marks the characters of the loaded file that stand in for kept ones, as far
// as the text is in.
void TsEditeurChild::markKeptCharacters()
{
    QTextCursor cursor(document());
    for (; markedKept < loadKept.size() && loadKept.at(markedKept).position < loadedLength; ++markedKept) {
        const int position = int(loadKept.at(markedKept).position);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(keptFormat());
    }
}

void TsEditeurChild::markUndecodedBytes()
{
    QTextCursor cursor(document());
    for (; markedUndecoded < loadUndecoded.size() && loadUndecoded.at(markedUndecoded).position < loadedLength;
         ++markedUndecoded) {
        const UndecodedByte &undecoded = loadUndecoded.at(markedUndecoded);
        QTextCharFormat format;
        format.setObjectType(undecodedObjectType);
        format.setProperty(undecodedByteProperty, int(undecoded.byte));
        cursor.setPosition(int(undecoded.position));
        cursor.setPosition(int(undecoded.position) + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

qsizetype TsEditeurChild::firstUndecodedByte(const QString &text) const
{
    for (qsizetype i = text.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = text.indexOf(QChar::ReplacementCharacter, i + 1)) {
        QTextCursor cursor(document());
        cursor.setPosition(int(i + 1));
        if (cursor.charFormat().objectType() == undecodedObjectType)
            return i;
    }
    return -1;
}

void TsEditeurChild::restoreUndecodedBytes(QString &text) const
{
    for (qsizetype i = text.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = text.indexOf(QChar::ReplacementCharacter, i + 1)) {
        QTextCursor cursor(document());
        cursor.setPosition(int(i + 1));
        const QTextCharFormat format = cursor.charFormat();
        if (format.objectType() == undecodedObjectType)
            text[i] = QChar(format.intProperty(undecodedByteProperty));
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

bool TsEditeurChild::askBeforeReplacingBytes(const QString &fileName, const QString &text, bool *keepBytes)
{
    *keepBytes = false;
    if (format.encoding != QStringConverter::Utf8 || replacementsAccepted)
        return true;
    const qsizetype replaced = firstUndecodedByte(text);
    if (replaced < 0)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("MDI"),
                    tr("Saving %1 as UTF-8 writes \uFFFD in place of the bytes of the file that are not UTF-8, "
                       "the first in line %2: they are lost.\nKeep the file's encoding, ISO 8859-1, which "
                       "writes them back as they were?")
                        .arg(fileName)
                        .arg(positionAt(text, replaced).line),
                    QMessageBox::Cancel, this);
    QPushButton *keep = box.addButton(tr("Keep ISO 8859-1"), QMessageBox::AcceptRole);
    QPushButton *utf8 = box.addButton(tr("Save as UTF-8"), QMessageBox::DestructiveRole);
    box.setDefaultButton(keep);
    box.exec();
    if (box.clickedButton() == keep) {
        *keepBytes = true;
        return true;
    }
    if (box.clickedButton() != utf8)
        return false;
    replacementsAccepted = true; // asked once
    return true;
}

bool TsEditeurChild::askToSaveAsUtf8(const QString &fileName, const QString &text, qsizetype bad)
{
    // Writing it would silently turn the character into '?'.
    const TextPosition at = positionAt(text, bad);
    // Where every document is ISO 8859-1, there is no other choice.
    if (!platform.utf8Documents) {
        QMessageBox::warning(this, tr("MDI"),
                             tr("Cannot write file %1:\nthe character at line %2, column %3 does not exist "
                                "in ISO 8859-1. Nothing was written.")
                                 .arg(fileName)
                                 .arg(at.line)
                                 .arg(at.column));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, tr("MDI"),
                    tr("Cannot write file %1:\nthe character at line %2, column %3 does not exist "
                       "in ISO 8859-1. Nothing was written.\nUTF-8 holds every character: the document "
                       "can be saved as UTF-8.")
                        .arg(fileName)
                        .arg(at.line)
                        .arg(at.column),
                    QMessageBox::Ok, this);
    QPushButton *utf8 = box.addButton(tr("Save as UTF-8"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == utf8;
}

bool TsEditeurChild::writeDocument(const QString &fileName)
{
    if (!finishLoading())
        return false;
    const DocumentFormat before = format;
    QString text = documentText();
    bool keepBytes = false;
    if (!askBeforeReplacingBytes(fileName, text, &keepBytes))
        return false;
    if (keepBytes) {
        format.encoding = QStringConverter::Latin1;
        format.byteOrderMark = false;
        restoreUndecodedBytes(text);
    }
    const qsizetype bad = firstUnencodable(text, format.encoding);
    if (bad >= 0) {
        if (!askToSaveAsUtf8(fileName, text, bad)) {
            format = before;
            return false;
        }
        format.encoding = QStringConverter::Utf8;
        format.byteOrderMark = false;
        text = documentText();
        // Chosen over keeping the bytes, if that was asked: not asked again.
        replacementsAccepted = replacementsAccepted || keepBytes;
        keepBytes = false;
    }

    bool written;
    QString error;
    {
        WaitCursor wait;
        written = writeWholeFile(fileName, encodeDocument(text, format, otherLineEnds()), &error);
    }
    if (!written) {
        format = before;
        QMessageBox::warning(this, tr("MDI"), tr("Cannot write file %1:\n%2.").arg(fileName, error));
        return false;
    }

    bindToFile(fileName);
    if (keepBytes) {
        // The bytes written back show as what they are in ISO 8859-1, one
        // character each, so the caret stays where it was.
        const int position = textCursor().position();
        loadDocument(documentPath, QStringConverter::Latin1);
        QTextCursor cursor = textCursor();
        cursor.setPosition(qMin(position, document()->characterCount() - 1));
        setTextCursor(cursor);
    }
    if (format.encoding != before.encoding)
        emit formatChanged();
    return true;
}

bool TsEditeurChild::saveDocument()
{
    if (readOnlyFile && !untitled) {
        emit statusMessage(tr("%1 is open read-only: it is not saved over.").arg(displayName()), 5000);
        return false;
    }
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
    const QString before = std::exchange(documentPath, QFileInfo(fileName).canonicalFilePath());
    untitled = false;
    document()->setModified(false);
    setWindowModified(false);
    setWindowTitle(titleName() + QLatin1String("[*]"));
    if (documentPath != before)
        emit fileChanged();
}

bool TsEditeurChild::askToSave()
{
    if (!document()->isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("MDI"),
        tr("'%1' has been modified.\nDo you want to save your changes?")
            .arg(distinguishingFolder.isEmpty() ? displayName() : documentPath),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return saveDocument();
    return answer == QMessageBox::No;
}

void TsEditeurChild::closeEvent(QCloseEvent *event)
{
    if (!askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!untitled)
        emit closing(documentPath, textCursor().blockNumber() + 1);
    if (isLoading()) {
        loadTimer.stop();
        emit statusMessage(QString(), 0); // the progress would stay
    }
}

void TsEditeurChild::keyPressEvent(QKeyEvent *event)
{
    // Return, Tab and Escape choose in an open completion popup, or close it.
    if (assist->takePopupKey(event))
        return;
    if (readOnlyFile && wouldEdit(event)) {
        emit statusMessage(tr("%1 is open read-only.").arg(displayName()), 3000);
        event->accept();
        return;
    }
    if (isLoading() && wouldEdit(event)) {
        typingRefused = true;
        showLoadProgress();
        event->accept();
        return;
    }
    // A move to the end of the lines in so far reaches them on screen too.
    if (isLoading())
        lineLayout()->flushSizeReport();
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Return breaks the line as Return does: a line break inside a
        // line would be a line on screen and none in the file's count.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), event->count());
        QTextEdit::keyPressEvent(&plain);
        event->setAccepted(plain.isAccepted());
    } else {
        QTextEdit::keyPressEvent(event);
    }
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
    // The pieces of a file coming in change the text but not the file's.
    if (isLoading())
        return;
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

void TsEditeurChild::setDistinguishingFolder(const QString &folder)
{
    if (folder == distinguishingFolder)
        return;
    distinguishingFolder = folder;
    setWindowTitle(titleName() + QLatin1String("[*]"));
}

QString TsEditeurChild::titleName() const
{
    const QString name =
        distinguishingFolder.isEmpty() ? displayName() : tr("%1 — %2").arg(displayName(), distinguishingFolder);
    return readOnlyFile ? tr("%1 (read-only)").arg(name) : name;
}

void TsEditeurChild::setReadOnlyFile(bool readOnly)
{
    readOnlyFile = readOnly;
    // A file still coming in stays read-only until it is all in.
    if (isLoading())
        readOnly = true;
    setReadOnly(readOnly);
    // Read-only hides the caret; the text can still be gone through and searched.
    setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                     : Qt::TextEditorInteraction);
    setWindowTitle(titleName() + QLatin1String("[*]"));
}

void TsEditeurChild::zoomBy(int steps)
{
    // From 4 to 72 points: smaller cannot be read, larger holds a few letters.
    const int wanted = qBound(4 - baseFontSize, zoom + steps, 72 - baseFontSize);
    if (wanted == zoom)
        return;
    zoom = wanted;
    // The line at the top stays there: the view follows the text, not the pixels.
    const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
    QFont larger = font();
    larger.setPointSize(baseFontSize + zoom);
    setFont(larger);
    verticalScrollBar()->setValue(int(document()->documentLayout()->blockBoundingRect(top).top()));
}

void TsEditeurChild::zoomReset()
{
    zoomBy(-zoom);
}

void TsEditeurChild::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // A touchpad turns in small angles: they add up to whole steps.
    wheelAngle += event->angleDelta().y();
    const int steps = wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    zoomBy(steps);
    event->accept();
}

void TsEditeurChild::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // A tab stop every three characters of the font, whatever its size.
    if (event->type() == QEvent::FontChange)
        setTabStopDistance(3 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}

#include "editor/textdocument.h"

#include "editor/diskwatch.h"
#include "editor/editjournal.h"
#include "editor/highlighter.h"
#include "editor/linelayout.h"
#include "core/wholefile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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

} // namespace

TextDocument::TextDocument(const char *encoding, const Platform &platformOfFiles, QWidget *parentOfBoxes)
    : QObject(parentOfBoxes),
      text(new QTextDocument(this)),
      dialogParent(parentOfBoxes),
      encodingName(encoding),
      platform(platformOfFiles),
      fileFormat(newDocumentFormat(platform))
{
    text->setDocumentLayout(new LineLayout(text)); // owned by the document
    new Highlighter(text);                         // owned by the document
    fileFormat.encoding = qstrcmp(encoding, "UTF-8") == 0 ? QStringConverter::Utf8 : QStringConverter::Latin1;
    connect(&loadTimer, &QTimer::timeout, this, &TextDocument::loadNextPiece);

    journal = new EditJournal(
        text,
        [this] {
            RecoveryHeader header;
            (untitled ? header.untitledName : header.path) = path;
            header.format = fileFormat;
            return header;
        },
        this);
    watch = new DiskWatch(this);
    connect(watch, &DiskWatch::changed, this, &TextDocument::fileChangedOnDisk);
    // Another program may have changed the file while the window was behind.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            checkFileOnDisk();
    });
}

void TextDocument::setRecoveryEnabled(bool enabled)
{
    journal->setEnabled(enabled);
}

QString TextDocument::recoveryFile() const
{
    return journal->fileName();
}

void TextDocument::flushRecovery()
{
    journal->flush();
}

qint64 TextDocument::recoveryWrittenAt() const
{
    return journal->lastWrittenAt();
}

void TextDocument::discardRecovery()
{
    journal->discard();
}

void TextDocument::setRecoveredText(const QString &recovered)
{
    finishLoading();
    QTextCursor cursor(text);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(recovered);
    cursor.endEditBlock();
    text->setModified(true);
}

void TextDocument::checkFileOnDisk()
{
    if (!untitled)
        watch->check();
}

void TextDocument::keepOverDisk()
{
    watch->acceptNow();
}

void TextDocument::fileChangedOnDisk()
{
    if (untitled || isLoading())
        return;
    if (!diskStamp(path).exists) {
        // The text is all that is left of the file: it is kept as unsaved.
        text->setModified(true);
        journal->keepText();
        emit changedOnDisk(true);
        return;
    }
    if (text->isModified()) {
        if (journal->isEnabled())
            journal->keepText();
        emit changedOnDisk(false);
        return;
    }
    // The same text written again (a touch, a tool writing what was there)
    // is no change to show.
    DocumentFile file = readDocumentFile(path, platform, fileFormat.encoding);
    std::optional<DocumentFile> read;
    if (file.status == DocumentFile::Read) {
        if (file.loaded.text == withLineFeeds(text->toRawText()) && file.loaded.format == fileFormat) {
            watch->acceptNow();
            return;
        }
        read = std::move(file); // shown as it is, not read once more
    }
    if (readAgain(std::move(read)))
        emit statusMessage(tr("%1 changed on disk and was read again").arg(displayName()), 5000);
}

QByteArray TextDocument::fileBytes() const
{
    return encodeDocument(plainText(), fileFormat, otherLineEnds());
}

bool TextDocument::readAgain(std::optional<DocumentFile> file)
{
    emit aboutToReadAgain();
    bool read = true;
    if (file)
        putIn(path, std::nullopt, std::move(file), QString());
    else
        read = load(path, fileFormat.encoding);
    read = read && finishLoading();
    if (read)
        emit readAgainDone();
    return read;
}

bool TextDocument::askBeforeWritingOver(const QString &fileName)
{
    // A file gone, or something else in its place, is written again (or
    // refused) as it would be without the question.
    if (untitled || QFileInfo(fileName).canonicalFilePath() != path || !watch->hasChanged()
        || !QFileInfo(path).isFile())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("MDI"),
                    tr("%1 changed on disk since the document read it.\nSave the document over that change?").arg(path),
                    QMessageBox::Cancel, dialogParent);
    QPushButton *save = box.addButton(tr("Save Over It"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == save;
}

LineLayout *TextDocument::lineLayout() const
{
    return static_cast<LineLayout *>(text->documentLayout());
}

bool TextDocument::isModified() const
{
    return text->isModified();
}

QString TextDocument::displayName() const
{
    return QFileInfo(path).fileName();
}

void TextDocument::newDocument()
{
    untitled = true;
    path = tr("document%1.txt").arg(untitledCounter++);
    watch->setFile(QString());
    journal->setBase(QString(), DiskStamp());
    emit bound();
}

bool TextDocument::load(const QString &fileName, std::optional<QStringConverter::Encoding> encoding)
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
    putIn(fileName, std::move(ahead), std::move(file), std::move(firstLines));
    return true;
}

void TextDocument::putIn(const QString &fileName, std::optional<ReadAhead> ahead, std::optional<DocumentFile> file,
                         QString firstLines)
{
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
        undecodedLine = 0;
    }
    replacementsAccepted = false;
    text->setUndoRedoEnabled(false);
    startPuttingIn();
    bindToFile(fileName);
    if (!isLoading())
        loadNextPiece(); // nothing more: the load ends at once
}

void TextDocument::showReadFailure(const QString &fileName, const DocumentFile &file)
{
    QMessageBox::warning(dialogParent, tr("MDI"),
                         tr("Cannot read file %1:\n%2.")
                             .arg(fileName, file.status == DocumentFile::NotRegular ? tr("not a regular file")
                                                                                    : file.errorString));
}

void TextDocument::takeFile(DocumentFile &&file)
{
    fileFormat = file.loaded.format;
    loadText = std::move(file.loaded.text);
    loadEnds = std::move(file.loaded.otherEnds);
    loadKept = std::move(file.kept);
    loadUndecoded = std::move(file.loaded.undecoded);
    undecodedLine = loadUndecoded.isEmpty() ? 0 : positionAt(loadText, loadUndecoded.front().position).line;
}

void TextDocument::startPuttingIn()
{
    loadOffset = 0;
    loadedLength = pieceEnd(loadText, 0, loadPieceLength, firstScreenLines);
    loadLines = 0;
    markedEnds = 0;
    markedKept = 0;
    markedUndecoded = 0;
    typingRefused = false;
    text->setPlainText(loadText.first(loadedLength));
    markOtherLineEnds();
    markKeptCharacters();
    markUndecodedBytes();
    // The rest goes in once the first screen is drawn (firstScreenShown), or
    // after a while if it is not, as in a window that is not shown.
    if (pendingRead || loadedLength < loadText.size())
        loadTimer.start(firstPaintWait);
    emit textReplaced();
}

void TextDocument::firstScreenShown()
{
    if (isLoading() && loadTimer.interval() != 0)
        loadTimer.start(0);
}

bool TextDocument::takeWholeRead()
{
    DocumentFile file = std::exchange(pendingRead, std::nullopt)->take();
    if (file.status != DocumentFile::Read) {
        // The file could not be read after all (it went away, a read failed):
        // what is shown of it must not be saved over it.
        loadTimer.stop();
        loadText.clear();
        const QString fileName = std::exchange(path, QString());
        untitled = true;
        showReadFailure(fileName, file);
        emit readFailed();
        return false;
    }
    const DocumentFormat before = fileFormat;
    const QStringView shown = QStringView(loadText).first(loadedLength);
    const bool sameStart = QStringView(file.loaded.text).startsWith(shown);
    takeFile(std::move(file));
    if (!sameStart) {
        // The rest of the file is in another encoding than its first lines
        // seemed to be, or the file changed between the two reads: it is
        // shown again from its start.
        emit aboutToShowAgain(false);
        startPuttingIn();
    } else {
        markOtherLineEnds();
    }
    if (fileFormat != before)
        emit formatChanged();
    return true;
}

qsizetype TextDocument::loadLength() const
{
    if (pendingRead)
        return std::max<qsizetype>(loadOffset + loadText.size(), qsizetype(pendingRead->fileSize()));
    return loadOffset + loadText.size();
}

void TextDocument::loadNextPiece()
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
        QTextCursor cursor(text);
        cursor.movePosition(QTextCursor::End);
        const QStringView piece = QStringView(loadText).sliced(from, end - from);
        // The layout takes the new lines from here instead of reading them back.
        lineLayout()->expectInsertion(piece);
        cursor.insertText(piece.toString());
        loadedLength = loadOffset + end;
        markOtherLineEnds();
        markKeptCharacters();
        markUndecodedBytes();
        text->setModified(false);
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
        text->setUndoRedoEnabled(true);
        text->setModified(false);
    } else if (loadedLength * 100 / loadLength() != percentBefore) {
        showLoadProgress();
    }
    emit textAdded(finished);
    if (finished && wasLoading)
        emit loadFinished();
}

void TextDocument::releaseLoadedText()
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

int TextDocument::lineCount() const
{
    if (!isLoading())
        return text->blockCount();
    // While a file comes in, its lines are estimated once from those in
    // already, so that the line numbers keep their width as the rest comes in.
    // Counting them all would delay the first screen of a large file.
    if (loadLines == 0) {
        const qint64 estimate = qint64(text->blockCount()) * loadLength() / std::max<qsizetype>(loadedLength, 1);
        loadLines = int(std::clamp<qint64>(estimate, text->blockCount(), std::numeric_limits<int>::max()));
    }
    return loadLines;
}

bool TextDocument::finishLoading()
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

void TextDocument::refuseTyping()
{
    typingRefused = true;
    showLoadProgress();
}

void TextDocument::stopLoading()
{
    if (!isLoading())
        return;
    loadTimer.stop();
    emit statusMessage(QString(), 0); // the progress would stay
}

qsizetype TextDocument::setLoadPieceLength(qsizetype characters)
{
    return std::exchange(loadPieceLength, characters);
}

void TextDocument::showLoadProgress()
{
    const int percent = int(std::min<qsizetype>(loadedLength * 100 / std::max<qsizetype>(loadLength(), 1), 99));
    emit statusMessage(typingRefused ? tr("Loading %1%: the document can be edited once it is all in").arg(percent)
                                     : tr("Loading %1%").arg(percent),
                       0);
}

QString TextDocument::plainText() const
{
    // The raw text keeps no-break spaces, which toPlainText() would turn into blanks.
    QString plain = withLineFeeds(text->toRawText());
    restoreKeptCharacters(plain, 0);
    return plain;
}

void TextDocument::restoreKeptCharacters(QString &plain, qsizetype from) const
{
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i).unicode() < u'\u204B')
            continue; // below every stand-in: most characters stop here
        const QChar kept = keptOf(plain.at(i));
        if (kept.isNull())
            continue;
        // The format of the character before the cursor's position.
        QTextCursor cursor(text);
        cursor.setPosition(int(from + i + 1));
        if (cursor.charFormat().objectType() == keptObjectType)
            plain[i] = kept;
    }
}

void TextDocument::insertKeepingCharacters(QTextCursor &cursor, QString plain)
{
    const QList<KeptCharacter> kept = standInKeptCharacters(plain);
    qsizetype from = 0;
    for (const KeptCharacter &character : kept) {
        if (character.position > from)
            cursor.insertText(plain.sliced(from, character.position - from));
        cursor.insertText(QString(plain.at(character.position)), keptFormat(cursor.charFormat()));
        from = character.position + 1;
    }
    if (from < plain.size())
        cursor.insertText(plain.sliced(from));
}

// Marks the lines of the loaded file whose end is not the usual one, as far
// as the text is in.
void TextDocument::markOtherLineEnds()
{
    for (; markedEnds < loadEnds.size(); ++markedEnds) {
        const OtherLineEnd &other = loadEnds.at(markedEnds);
        QTextBlock block = text->findBlockByNumber(int(other.line) + 1);
        if (!block.isValid())
            break;
        block.setUserData(new LineEndBefore(other.end));
    }
}

// Marks the characters of the loaded file that stand in for kept ones, as far
// as the text is in.
void TextDocument::markKeptCharacters()
{
    QTextCursor cursor(text);
    for (; markedKept < loadKept.size() && loadKept.at(markedKept).position < loadedLength; ++markedKept) {
        const int position = int(loadKept.at(markedKept).position);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(keptFormat());
    }
}

void TextDocument::markUndecodedBytes()
{
    QTextCursor cursor(text);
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

qsizetype TextDocument::firstUndecodedByte(const QString &plain) const
{
    for (qsizetype i = plain.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = plain.indexOf(QChar::ReplacementCharacter, i + 1)) {
        QTextCursor cursor(text);
        cursor.setPosition(int(i + 1));
        if (cursor.charFormat().objectType() == undecodedObjectType)
            return i;
    }
    return -1;
}

void TextDocument::restoreUndecodedBytes(QString &plain) const
{
    for (qsizetype i = plain.indexOf(QChar::ReplacementCharacter); i >= 0;
         i = plain.indexOf(QChar::ReplacementCharacter, i + 1)) {
        QTextCursor cursor(text);
        cursor.setPosition(int(i + 1));
        const QTextCharFormat format = cursor.charFormat();
        if (format.objectType() == undecodedObjectType)
            plain[i] = QChar(format.intProperty(undecodedByteProperty));
    }
}

QList<OtherLineEnd> TextDocument::otherLineEnds() const
{
    QList<OtherLineEnd> otherEnds;
    if (!fileFormat.mixedLineEnds)
        return otherEnds;
    qsizetype line = 0;
    for (QTextBlock block = text->begin().next(); block.isValid(); block = block.next(), ++line)
        if (const auto *mark = static_cast<LineEndBefore *>(block.userData()))
            otherEnds.append({line, mark->end});
    return otherEnds;
}

bool TextDocument::askBeforeReplacingBytes(const QString &fileName, const QString &plain, bool *keepBytes)
{
    *keepBytes = false;
    if (fileFormat.encoding != QStringConverter::Utf8 || replacementsAccepted)
        return true;
    const qsizetype replaced = firstUndecodedByte(plain);
    if (replaced < 0)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("MDI"),
                    tr("Saving %1 as UTF-8 writes \uFFFD in place of the bytes of the file that are not UTF-8, "
                       "the first in line %2: they are lost.\nKeep the file's encoding, ISO 8859-1, which "
                       "writes them back as they were?")
                        .arg(fileName)
                        .arg(positionAt(plain, replaced).line),
                    QMessageBox::Cancel, dialogParent);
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

bool TextDocument::askToSaveAsUtf8(const QString &fileName, const QString &plain, qsizetype bad)
{
    // Writing it would silently turn the character into '?'.
    const TextPosition at = positionAt(plain, bad);
    // Where every document is ISO 8859-1, there is no other choice.
    if (!platform.utf8Documents) {
        QMessageBox::warning(dialogParent, tr("MDI"),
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
                    QMessageBox::Ok, dialogParent);
    QPushButton *utf8 = box.addButton(tr("Save as UTF-8"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == utf8;
}

bool TextDocument::write(const QString &fileName)
{
    if (!finishLoading() || !askBeforeWritingOver(fileName))
        return false;
    const DocumentFormat before = fileFormat;
    QString plain = plainText();
    bool keepBytes = false;
    if (!askBeforeReplacingBytes(fileName, plain, &keepBytes))
        return false;
    if (keepBytes) {
        fileFormat.encoding = QStringConverter::Latin1;
        fileFormat.byteOrderMark = false;
        restoreUndecodedBytes(plain);
    }
    const qsizetype bad = firstUnencodable(plain, fileFormat.encoding);
    if (bad >= 0) {
        if (!askToSaveAsUtf8(fileName, plain, bad)) {
            fileFormat = before;
            return false;
        }
        fileFormat.encoding = QStringConverter::Utf8;
        fileFormat.byteOrderMark = false;
        plain = plainText();
        // Chosen over keeping the bytes, if that was asked: not asked again.
        replacementsAccepted = replacementsAccepted || keepBytes;
        keepBytes = false;
    }

    bool written;
    QString error;
    {
        WaitCursor wait;
        written = writeWholeFile(fileName, encodeDocument(plain, fileFormat, otherLineEnds()), &error);
    }
    if (!written) {
        fileFormat = before;
        QMessageBox::warning(dialogParent, tr("MDI"), tr("Cannot write file %1:\n%2.").arg(fileName, error));
        return false;
    }

    bindToFile(fileName);
    if (keepBytes) {
        // The bytes written back show as what they are in ISO 8859-1, one
        // character each, so the views keep their places.
        emit aboutToShowAgain(true);
        load(path, QStringConverter::Latin1);
    }
    if (fileFormat.encoding != before.encoding)
        emit formatChanged();
    return true;
}

void TextDocument::bindToFile(const QString &fileName)
{
    const QString before = std::exchange(path, QFileInfo(fileName).canonicalFilePath());
    untitled = false;
    text->setModified(false);
    watch->setFile(path);
    journal->setBase(path, watch->accepted());
    emit bound();
    if (path != before)
        emit fileChanged();
}

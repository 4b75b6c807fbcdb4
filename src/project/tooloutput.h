#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// One piece of a tool's output as the messages window shows it: without its
// zero bytes, which a text view cannot hold (a zero byte is never part of a
// character, in UTF-8 as in the 8-bit encodings), decoded by the stream's own
// decoder so that a character split between two pieces still comes out whole.
inline QString toolOutputText(QStringDecoder &decoder, const QByteArray &piece)
{
    if (!piece.contains('\0'))
        return decoder.decode(piece);
    QByteArray withoutZeros = piece;
    withoutZeros.removeIf([](char byte) { return byte == '\0'; });
    return decoder.decode(withoutZeros);
}

// One stream of a tool's output cut into whole lines. A tool's write can reach
// us in several reads: the last, unfinished line of a piece waits for the line
// end that comes with a later piece, so that a line is never shown in two parts.
class ToolOutputLines
{
public:
    explicit ToolOutputLines(QStringConverter::Encoding encoding = QStringConverter::Utf8) : decoder(encoding) {}

    // The lines that this piece completes, joined by LF, without the last line
    // end; CR LF counts as one line end. Null when no line is complete yet.
    QString take(const QByteArray &piece)
    {
        unfinished += toolOutputText(decoder, piece);
        const qsizetype end = unfinished.lastIndexOf(QLatin1Char('\n'));
        if (end < 0)
            return QString();
        QString lines = unfinished.left(end);
        unfinished.remove(0, end + 1);
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (lines.endsWith(QLatin1Char('\r')))
            lines.chop(1);
        return lines.isNull() ? QString(QLatin1String("")) : lines;
    }

    // The unfinished line, given up when the tool ends or goes quiet.
    QString rest()
    {
        QString line;
        line.swap(unfinished);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        return line;
    }

    bool hasRest() const { return !unfinished.isEmpty(); }

private:
    QStringDecoder decoder;
    QString unfinished;
};

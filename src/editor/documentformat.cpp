#include "editor/documentformat.h"

#include <QStringDecoder>
#include <QStringEncoder>

LoadedText decodeDocument(const QByteArray &bytes)
{
    LoadedText loaded;
    const qsizetype firstLf = bytes.indexOf('\n');
    loaded.crlf = firstLf > 0 && bytes.at(firstLf - 1) == '\r';

    QStringDecoder latin1(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    loaded.text = latin1(bytes);
    loaded.text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return loaded;
}

qsizetype firstUnencodable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() > 0xFF)
            return i;
    return -1;
}

TextPosition positionAt(const QString &text, qsizetype index)
{
    // Only the text before the index counts; lastIndexOf(c, index - 1) would
    // search the whole text for index 0.
    const QStringView before = QStringView(text).left(index);
    TextPosition position;
    position.line = int(before.count(QLatin1Char('\n'))) + 1;
    position.column = int(index - (before.lastIndexOf(QLatin1Char('\n')) + 1)) + 1;
    return position;
}

QByteArray encodeDocument(const QString &text, bool crlf)
{
    QStringEncoder latin1(QStringEncoder::Latin1, QStringEncoder::Flag::Stateless);
    QByteArray bytes = latin1(text);
    if (crlf)
        bytes.replace("\n", "\r\n");
    return bytes;
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

// One piece of a tool's output as the messages window shows it: up to its first
// zero byte, decoded by the stream's own decoder so that a character split
// between two pieces still comes out whole.
inline QString toolOutputText(QStringDecoder &decoder, const QByteArray &piece)
{
    const qsizetype zero = piece.indexOf('\0');
    return decoder.decode(zero < 0 ? piece : piece.left(zero));
}

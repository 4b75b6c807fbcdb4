#pragma once

#include <QByteArray>
#include <QString>

// How a document's text meets its file. Files are ISO 8859-1: one byte is one
// character of the same code, both ways, so a file in any 8-bit encoding loads
// and saves back unchanged.

struct LoadedText
{
    QString text;       // line ends turned into LF
    bool crlf = false;  // the first line ends with CR LF
};

LoadedText decodeDocument(const QByteArray &bytes);

// Index of the first character that ISO 8859-1 cannot hold, or -1.
qsizetype firstUnencodable(const QString &text);

struct TextPosition
{
    int line = 1;   // from 1
    int column = 1; // from 1
};

TextPosition positionAt(const QString &text, qsizetype index);

// The bytes of a text whose characters all fit ISO 8859-1, each LF written as
// CR LF when `crlf` is set.
QByteArray encodeDocument(const QString &text, bool crlf);

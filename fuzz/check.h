#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

// A property of the code under test that must hold for every input. A failure
// aborts, and libFuzzer saves the input that caused it.
#define FUZZ_CHECK(condition)                                                                                    \
    do {                                                                                                         \
        if (!(condition))                                                                                        \
            qFatal("%s:%d: check failed: %s", __FILE__, __LINE__, #condition);                                 \
    } while (false)

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Line `index` of a settings file split at LF, without the CR just before the
// LF; empty past the end.
inline QByteArray settingsLine(const QList<QByteArray> &parts, int index)
{
    if (index >= parts.size())
        return QByteArray();
    QByteArray text = parts.at(index);
    if (index < parts.size() - 1 && text.endsWith('\r'))
        text.chop(1);
    return text;
}

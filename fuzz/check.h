#pragma once

#include <QByteArray>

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

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <time.h>

// Times shared between the bench runner and the programs it starts: nanoseconds
// of CLOCK_MONOTONIC, which is the same clock in every process of the machine.
namespace BenchClock {

inline qint64 now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The moment the runner started this process, passed in TESSALY_BENCH_LAUNCH;
// the process's own first reading when run by hand.
inline qint64 launch()
{
    static const qint64 value = [] {
        const QByteArray given = qgetenv("TESSALY_BENCH_LAUNCH");
        return given.isEmpty() ? now() : given.toLongLong();
    }();
    return value;
}

inline double msSince(qint64 start)
{
    return double(now() - start) / 1e6;
}

// One figure per line on standard output, "name value", read by the runner.
inline void report(const char *name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

} // namespace BenchClock

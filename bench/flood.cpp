// A tool that floods Tessaly's messages window: a million lines, one in ten on
// standard error, written as a compiler writes them (standard output buffered,
// standard error line by line).
//
//   tessaly_flood [LINES]

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    for (long i = 0; i < lines; ++i) {
        if (i % 10 == 9)
            std::fprintf(stderr, "src/part%02ld.cpp:%ld:5: warning: unused variable 'value%ld'\n", i % 40, i, i);
        else
            std::printf("g++ -c -O2 -Wall -fPIC -I. -I/usr/include/qt6 -o part%02ld.o part%02ld.cpp # %ld\n", i % 40,
                        i % 40, i);
    }
    return 0;
}

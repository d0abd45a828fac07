#pragma once
// What the benchmarks read of their own process: CPU time (on a shared machine it varies far less than
// wall time, so it shows what a change saves) and resident memory.
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace bench {

// CPU time of the whole process (the game and every llvmpipe thread), in ms.
inline double ProcessCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// CPU time of the calling thread only, in ms. The game's thread prepares every draw (and the driver
// shades vertices and sorts triangles into tiles there) before the rasterising threads can start, so
// its share is the part of a frame that more cores do not shorten.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The most the process has held resident so far, in MB.
inline double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Resident memory now, in MB (VmRSS): taken at each stage of a run, it shows whose share the peak is.
inline double RssMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

}  // namespace bench

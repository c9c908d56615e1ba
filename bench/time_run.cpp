// time-run: runs a program and records its wall-clock time and peak memory.
//
//   time-run RESULT_FILE PROGRAM [ARGUMENT...]
//
// Appends one line "SECONDS PEAK_RSS_KIB" to RESULT_FILE: the time from just
// before the start of PROGRAM to its end (monotonic clock, nanosecond
// resolution) and its largest resident set as the kernel counts it. The
// program's standard streams are left as they are. The exit status is the
// program's; a program that fails records nothing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: time-run RESULT_FILE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    timespec start {}, end {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("time-run: fork");
        return 2;
    }
    if (child == 0) {
        ::execvp(argv[2], argv + 2);
        std::fprintf(stderr, "time-run: cannot run %s: %s\n", argv[2], std::strerror(errno));
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    while (::wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("time-run: wait4");
            return 2;
        }
    }
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status)) return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (WEXITSTATUS(status) != 0) return WEXITSTATUS(status);

    const double seconds =
        static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
    std::FILE* result = std::fopen(argv[1], "a");
    if (result == nullptr) {
        std::perror("time-run: result file");
        return 2;
    }
    std::fprintf(result, "%.6f %ld\n", seconds, usage.ru_maxrss);
    return std::fclose(result) == 0 ? 0 : 2;
}

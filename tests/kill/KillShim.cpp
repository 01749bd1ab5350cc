// Preloaded into the game by the kill test: counts every file operation on the data folder
// (opening a file for writing, each write, flush, close, rename, removal, mode change) and
// kills the process with SIGKILL right before the one numbered TAVROLUX_KILL_AT, as a power cut
// or the system ending the app would.
//
//   TAVROLUX_KILL_DIR   the data folder (absolute); other files are not counted
//   TAVROLUX_KILL_AT    1, 2, ...: killed before that operation; 0 or unset: only counts
//   TAVROLUX_KILL_LOG   where a run that was not killed writes one line per operation at its
//                       end: "<number> <operation> <nanoseconds since start> <file>"
//   TAVROLUX_KILL_TIMER_AT, TAVROLUX_KILL_TIMER_NS
//                       at the operation numbered TIMER_AT, a timer starts that kills the
//                       process TIMER_NS nanoseconds later, wherever it then is (a moment of
//                       the level start rather than a file operation)
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr int kMaxFd = 65536;

struct Operation {
    long number;
    const char* what;
    long long nanoseconds;
    std::string file;
};

struct Shim {
    std::string folder;
    long killAt = 0;
    long timerAt = 0;
    long long timerNs = 0;
    long count = 0;
    long long start = 0;
    bool tracked[kMaxFd] = {};
    std::vector<Operation> log;
    std::string logPath;
};

long long Now() {
    struct timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

Shim& State() {
    static Shim* shim = [] {
        auto* s = new Shim;
        if (const char* dir = getenv("TAVROLUX_KILL_DIR")) s->folder = dir;
        while (s->folder.size() > 1 && s->folder.back() == '/') s->folder.pop_back();
        if (const char* at = getenv("TAVROLUX_KILL_AT")) s->killAt = atol(at);
        if (const char* path = getenv("TAVROLUX_KILL_LOG")) s->logPath = path;
        if (const char* at = getenv("TAVROLUX_KILL_TIMER_AT")) s->timerAt = atol(at);
        if (const char* ns = getenv("TAVROLUX_KILL_TIMER_NS")) s->timerNs = atoll(ns);
        s->start = Now();
        return s;
    }();
    return *shim;
}

// The path relative to the working folder or absolute, inside the data folder (or the folder
// itself)?
bool InFolder(const char* path) {
    Shim& s = State();
    if (path == nullptr || s.folder.empty()) return false;
    std::string full = path;
    if (full.empty()) return false;
    if (full[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr) return false;
        full = std::string(cwd) + "/" + full;
    }
    return full.compare(0, s.folder.size(), s.folder) == 0 &&
           (full.size() == s.folder.size() || full[s.folder.size()] == '/');
}

void Count(const char* what, const std::string& file) {
    Shim& s = State();
    ++s.count;
    if (s.killAt > 0 && s.count == s.killAt) raise(SIGKILL);
    if (s.timerAt > 0 && s.count == s.timerAt) {
        // The kernel delivers the SIGKILL: nothing in the process can delay it.
        struct sigevent event {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGKILL;
        timer_t timer;
        if (timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) {
            struct itimerspec when {};
            long long ns = s.timerNs > 0 ? s.timerNs : 1;
            when.it_value.tv_sec = static_cast<time_t>(ns / 1000000000LL);
            when.it_value.tv_nsec = static_cast<long>(ns % 1000000000LL);
            timer_settime(timer, 0, &when, nullptr);
        }
    }
    if (!s.logPath.empty()) s.log.push_back({s.count, what, Now() - s.start, file});
}

bool Tracked(int fd) { return fd >= 0 && fd < kMaxFd && State().tracked[fd]; }
void Track(int fd, bool on) {
    if (fd >= 0 && fd < kMaxFd) State().tracked[fd] = on;
}
std::string FdName(int fd) { return "fd " + std::to_string(fd); }

bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

struct LogAtExit {
    ~LogAtExit() {
        Shim& s = State();
        if (s.logPath.empty()) return;
        FILE* out = fopen(s.logPath.c_str(), "w");
        if (out == nullptr) return;
        for (const Operation& op : s.log) fprintf(out, "%ld %s %lld %s\n", op.number, op.what, op.nanoseconds, op.file.c_str());
        fclose(out);
    }
} logAtExit;

int OpenCounted(const char*, const char* path, int fd, int flags) {
    if (fd >= 0 && Writes(flags) && InFolder(path)) Track(fd, true);
    return fd;
}

}  // namespace

extern "C" {

#define MODE_ARG(flags)                       \
    mode_t mode = 0;                          \
    if ((flags) & (O_CREAT | O_TMPFILE)) {    \
        va_list args;                         \
        va_start(args, flags);                \
        mode = static_cast<mode_t>(va_arg(args, int)); \
        va_end(args);                         \
    }

// The bodies shared by each call and its 64-bit twin; `real` is the next definition.
static int Open(int (*real)(const char*, int, ...), const char* path, int flags, mode_t mode) {
    if (Writes(flags) && InFolder(path)) Count("open", path);
    return OpenCounted("open", path, real(path, flags, mode), flags);
}

static int OpenAt(int (*real)(int, const char*, int, ...), int dir, const char* path, int flags, mode_t mode) {
    bool mine = Writes(flags) && (dir == AT_FDCWD || path[0] == '/') && InFolder(path);
    if (mine) Count("open", path);
    int fd = real(dir, path, flags, mode);
    if (mine && fd >= 0) Track(fd, true);
    return fd;
}

static int TemporaryFile(char* pattern, int (*make)(char*, int), int flags) {
    if (InFolder(pattern)) Count("mkstemp", pattern);
    int fd = make(pattern, flags);
    if (fd >= 0 && InFolder(pattern)) Track(fd, true);
    return fd;
}

static FILE* OpenStream(FILE* (*real)(const char*, const char*), const char* path, const char* mode) {
    bool writes = strpbrk(mode, "wa+") != nullptr && InFolder(path);
    if (writes) Count("fopen", path);
    FILE* file = real(path, mode);
    if (file != nullptr && writes) Track(fileno(file), true);
    return file;
}

int open(const char* path, int flags, ...) {
    MODE_ARG(flags);
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    return Open(real, path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    MODE_ARG(flags);
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    return Open(real, path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags);
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    return OpenAt(real, dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags);
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat64");
    return OpenAt(real, dir, path, flags, mode);
}

int creat(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

// mkstemp makes its file through glibc's own open, which nothing can interpose: it is counted
// and its descriptor followed here.
int mkostemp(char* pattern, int flags) {
    static auto real = Next<int (*)(char*, int)>("mkostemp");
    return TemporaryFile(pattern, real, flags);
}
int mkstemp(char* pattern) {
    static auto real = Next<int (*)(char*, int)>("mkostemp");
    return TemporaryFile(pattern, real, 0);
}
int mkstemp64(char* pattern) { return mkstemp(pattern); }

FILE* fopen(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    return OpenStream(real, path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return OpenStream(real, path, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (Tracked(fd)) Count("write", FdName(fd));
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (Tracked(fd)) Count("write", FdName(fd));
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (Tracked(fd)) Count("write", FdName(fd));
    static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return real(fd, parts, count);
}

int fsync(int fd) {
    // A folder is flushed through a descriptor opened for reading: every flush counts.
    Count("fsync", FdName(fd));
    static auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

int fdatasync(int fd) {
    Count("fsync", FdName(fd));
    static auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}

int fchmod(int fd, mode_t mode) {
    if (Tracked(fd)) Count("fchmod", FdName(fd));
    static auto real = Next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

int ftruncate(int fd, off_t length) {
    if (Tracked(fd)) Count("ftruncate", FdName(fd));
    static auto real = Next<int (*)(int, off_t)>("ftruncate");
    return real(fd, length);
}

int close(int fd) {
    bool mine = Tracked(fd);
    if (mine) {
        Count("close", FdName(fd));
        Track(fd, false);
    }
    static auto real = Next<int (*)(int)>("close");
    return real(fd);
}

int fclose(FILE* file) {
    int fd = file != nullptr ? fileno(file) : -1;
    if (Tracked(fd)) {
        Count("close", FdName(fd));
        Track(fd, false);
    }
    static auto real = Next<int (*)(FILE*)>("fclose");
    return real(file);
}

int rename(const char* from, const char* to) {
    if (InFolder(from) || InFolder(to)) Count("rename", to);
    static auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (InFolder(from) || InFolder(to)) Count("rename", to);
    static auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (InFolder(from) || InFolder(to)) Count("rename", to);
    static auto real = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    if (InFolder(path)) Count("unlink", path);
    static auto real = Next<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int dir, const char* path, int flags) {
    if ((dir == AT_FDCWD || path[0] == '/') && InFolder(path)) Count("unlink", path);
    static auto real = Next<int (*)(int, const char*, int)>("unlinkat");
    return real(dir, path, flags);
}

int remove(const char* path) {
    if (InFolder(path)) Count("unlink", path);
    static auto real = Next<int (*)(const char*)>("remove");
    return real(path);
}

}  // extern "C"

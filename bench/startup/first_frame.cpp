// Preloaded into a Qt Widgets program by startup_probe.py: notes the moment the first frame
// leaves the window's backing store (the first QBackingStore::flush, which hands the painted
// pixels to the window system) in the file named by FIRST_FRAME_FILE, as CLOCK_MONOTONIC
// nanoseconds, followed by the number of font matches made until then (fontconfig's FcFontMatch
// and FcFontSort). Every call goes on to the library it was meant for.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

using Flush = void (*)(void*, const void*, void*, const void*);
using Match = void* (*)(void*, void*, void*);
using Sort = void* (*)(void*, void*, int, void*, void*);
std::atomic<bool> noted{false};
std::atomic<int> matches{0};

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void noteFirstFrame() {
    if (noted.exchange(true)) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* path = std::getenv("FIRST_FRAME_FILE");
    if (!path) return;
    char line[48];
    const int n = std::snprintf(line, sizeof line, "%lld %d\n",
                                static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                matches.load());
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    if (write(fd, line, static_cast<size_t>(n)) != n) std::perror("first_frame");
    close(fd);
}

}  // namespace

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&): `this` comes first.
extern "C" void firstFrameFlush(
    void* self, const void* region, void* window,
    const void* offset) __asm__("_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");

extern "C" void firstFrameFlush(void* self, const void* region, void* window, const void* offset) {
    static const Flush flush = next<Flush>("_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
    flush(self, region, window, offset);
    noteFirstFrame();
}

extern "C" void* FcFontMatch(void* config, void* pattern, void* result) {
    static const Match match = next<Match>("FcFontMatch");
    if (!noted) ++matches;
    return match(config, pattern, result);
}

extern "C" void* FcFontSort(void* config, void* pattern, int trim, void* charset, void* result) {
    static const Sort sort = next<Sort>("FcFontSort");
    if (!noted) ++matches;
    return sort(config, pattern, trim, charset, result);
}

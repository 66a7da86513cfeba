/*
 * Writes a crash report from inside a signal handler, then lets the process die of the same
 * signal. install() has to run first: it makes the folder, copies its path into a fixed buffer and
 * only then sets the handlers, so onFatalSignal finds the path ready. The handler builds the file
 * name on its stack and writes each line straight to the descriptor, with no buffering in between.
 */
#include "Shell/CrashHandler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Platform/Folders.h"

namespace Plendra {
namespace {

// Filled before any crash: the handler only formats numbers and writes.
char g_folder[4096];
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Digits fill the buffer from its end, lowest first: 255 in base 16 stores f, then f, and prints
// ff. Zero still prints one digit, as the loop tests after the first.
void putNumber(int fd, unsigned long long value, int base) {
    char digits[32];
    int i = 31;
    digits[i] = '\0';
    do {
        digits[--i] = "0123456789abcdef"[value % static_cast<unsigned>(base)];
        value /= static_cast<unsigned>(base);
    } while (value && i > 0);
    put(fd, digits + i);
}

void putFrame(int fd, const char* label, void* address) {
    put(fd, label);
    Dl_info info{};
    if (dladdr(address, &info) && info.dli_fname) {
        put(fd, info.dli_fname);
        put(fd, " 0x");
        // The load address can change between runs, so the offset from it is what can be matched
        // to the binary: 0x7f0000001234 in a module loaded at 0x7f0000000000 gives 1234.
        putNumber(
            fd, reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(info.dli_fbase),
            16);
        if (info.dli_sname) {
            put(fd, " ");
            put(fd, info.dli_sname);
        }
    } else {
        put(fd, "? 0x");
        putNumber(fd, reinterpret_cast<uintptr_t>(address), 16);
    }
    put(fd, "\n");
}

void onFatalSignal(int signal, siginfo_t*, void* context) {
    char path[4200];
    path[0] = '\0';
    std::strcat(path, g_folder);
    std::strcat(path, "/crash-");
    char* end = path + std::strlen(path);
    // Seconds and pid make the name; written by hand, as formatting is not signal-safe.
    unsigned long long parts[2] = {static_cast<unsigned long long>(::time(nullptr)),
                                   static_cast<unsigned long long>(::getpid())};
    for (int p = 0; p < 2; ++p) {
        char digits[24];
        int i = 23;
        digits[i] = '\0';
        unsigned long long v = parts[p];
        do {
            digits[--i] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        std::strcat(end, digits + i);
        std::strcat(end, p == 0 ? "-" : ".txt");
    }
    // O_EXCL keeps an existing report: a second crash signal in the same second and process gets
    // no file and goes on to the default action.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        put(fd, "signal ");
        putNumber(fd, static_cast<unsigned>(signal), 10);
        put(fd, "\n");
#if defined(__x86_64__)
        // The interrupted instruction comes from the saved context, since the backtrace below
        // starts in this handler's own frames.
        auto* uc = static_cast<ucontext_t*>(context);
        putFrame(fd, "pc ", reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]));
#else
        (void)context;
#endif
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        for (int i = 0; i < count; ++i) putFrame(fd, "frame ", frames[i]);
        ::close(fd);
    }
    // The default action ends the process with the same signal.
    struct sigaction fallback {};
    // The signal is blocked while its handler runs, so the raise below stays pending and acts when
    // the handler returns.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

}  // namespace

std::string CrashHandler::crashFolder() {
    std::string state;
    // A relative XDG_STATE_HOME is passed over as if unset.
    if (const char* x = std::getenv("XDG_STATE_HOME"); x && *x == '/') {
        state = x;
    } else if (const std::string home = Platform::Folders::home(); !home.empty()) {
        state = (home == "/" ? std::string() : home) + "/.local/state";
    } else {
        return {};
    }
    return state + "/Plendra/crashes";
}

std::string CrashHandler::install() {
    const std::string folder = crashFolder();
    // At most 4031 bytes, which leaves room in the handler's 4200-byte path for the 7 of /crash-,
    // two numbers of up to 20 digits, the hyphen and .txt.
    if (folder.empty() || folder.size() >= sizeof g_folder - 64) return {};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return {};
    ::chmod(folder.c_str(), 0700);
    std::strcpy(g_folder, folder.c_str());
    // Load what backtrace needs now, not in the handler.
    void* warm[1];
    ::backtrace(warm, 1);
    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int s : kSignals) ::sigaction(s, &action, nullptr);
    return folder;
}

}  // namespace Plendra

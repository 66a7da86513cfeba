#include "HardwareLink/SideBySideSends.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <system_error>

namespace Plendra {

namespace {
constexpr uint32_t kStop = 0xffffffffu;
constexpr uint32_t kClosed = 0x8000u;
constexpr uint32_t kInside = 0x7fffu;
constexpr uint32_t roundOf(uint32_t entry) { return entry >> 16; }
// About a worker's wake-up and a device's send on a loaded host.
constexpr auto kSpin = std::chrono::microseconds(300);
inline void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}
// A worker's next call is a tick away: it sleeps at once, without the standard wait's spin
// and yields first (CPU spent for nothing every tick).
void sleepWhile(const std::atomic<uint32_t>& word, uint32_t seen) {
    static_assert(sizeof(word) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);
    while (word.load(std::memory_order_acquire) == seen)
        syscall(SYS_futex, reinterpret_cast<const uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen,
                nullptr, nullptr, 0);
}
void wake(std::atomic<uint32_t>& word) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr,
            0);
}
// Until done(the word's value): spins until `spinUntil`, then sleeps between the word's changes
// (a waker notifies after each change it makes).
template <class Done>
void awaitWord(const std::atomic<uint32_t>& word, Done done,
               std::chrono::steady_clock::time_point spinUntil) {
    uint32_t seen = word.load(std::memory_order_acquire);
    for (unsigned spins = 0; !done(seen); ++spins) {
        if (spins % 64 != 63 || std::chrono::steady_clock::now() < spinUntil) {
            pause();
        } else {
            word.wait(seen, std::memory_order_acquire);
        }
        seen = word.load(std::memory_order_acquire);
    }
}
}  // namespace

SideBySideSends::SideBySideSends(size_t maxWorkers, std::chrono::milliseconds coresRefresh)
    : m_maxWorkers(std::min<size_t>(maxWorkers, kInside)), m_coresRefresh(coresRefresh) {}

SideBySideSends::~SideBySideSends() { stop(); }

void SideBySideSends::stop() {
    for (auto& w : m_workers) {
        w->call.store(kStop, std::memory_order_release);
        wake(w->call);
    }
    for (auto& w : m_workers) w->thread.join();
    m_workers.clear();
}

void SideBySideSends::run(size_t count, const std::function<void(size_t)>& job) {
    run(
        count, [count] { return count; }, job);
}

void SideBySideSends::run(size_t most, const std::function<size_t()>& prepare,
                          const std::function<void(size_t)>& job) {
    size_t wanted = most == 0 ? 0 : std::min({most - 1, m_maxWorkers, coresBesideCaller()});
    if (wanted > m_workers.size()) m_workers.reserve(wanted);
    while (m_workers.size() < wanted) {
        auto worker = std::make_unique<Worker>();
        Worker& w = *worker;
        try {
            w.thread = std::thread([this, &w] { work(w); });
        } catch (const std::system_error&) {
            // The system makes no more threads now (memory or its thread limit): the run goes
            // on with the workers it has, the caller taking the rest, and a later run asks again.
            wanted = m_workers.size();
            break;
        }
        m_workers.push_back(std::move(worker));
    }
    if (wanted == 0) {
        const size_t count = std::min(most, prepare());
        for (size_t i = 0; i < count; ++i) job(i);
        return;
    }
    // Round 0 is the one no worker has been called to; kStop's round is never used.
    m_round = m_round % 0xfffeu + 1;
    // Spinning for each other only with a core to spare beside the caller's and the workers'.
    m_spin = m_cores > wanted ? kSpin : std::chrono::microseconds(0);
    m_callerCore.store(sched_getcpu(), std::memory_order_relaxed);
    m_onCallerCore.store(0, std::memory_order_relaxed);
    m_entry.store(m_round << 16, std::memory_order_release);
    // Workers made when more cores were free stay asleep.
    for (size_t i = 0; i < wanted; ++i) {
        m_workers[i]->call.store(m_round, std::memory_order_release);
        wake(m_workers[i]->call);
    }
    // The woken workers wait for this run's jobs: a preparation that throws still hands them
    // none and closes the run before the caller hears of it.
    size_t count = 0;
    std::exception_ptr failed;
    try {
        count = std::min(most, prepare());
    } catch (...) {
        failed = std::current_exception();
    }
    m_job = &job;
    m_count = count;
    m_next.store(0, std::memory_order_relaxed);
    m_ready.store(m_round, std::memory_order_release);
    m_ready.notify_all();
    share();
    // Every job is taken now: close the run, then wait for the workers inside one. They
    // started a wake-up later and end about that much later: with a core to spare beside the
    // workers' the wait spins a while, since a thread woken after a short sleep has earned no
    // turn and may wait out another's slice; without one it would keep them off a core.
    // A worker queued on the caller's core runs only once the caller sleeps.
    m_entry.fetch_or(kClosed, std::memory_order_acq_rel);
    const bool spin = m_onCallerCore.load(std::memory_order_acquire) == 0;
    awaitWord(
        m_entry, [](uint32_t entry) { return !(entry & kInside); },
        std::chrono::steady_clock::now() + (spin ? m_spin : std::chrono::microseconds(0)));
    m_job = nullptr;
    if (failed) std::rethrow_exception(failed);
}

size_t SideBySideSends::coresBesideCaller() {
    const auto now = std::chrono::steady_clock::now();
    const std::thread::id caller = std::this_thread::get_id();
    if (m_coresOf == caller && now - m_coresAsked < m_coresRefresh) return m_cores;
    m_coresOf = caller;
    m_coresAsked = now;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return m_cores = 1;
    const int count = CPU_COUNT(&cores);
    return m_cores = count > 1 ? size_t(count - 1) : 0;
}

void SideBySideSends::awaitJobs(uint32_t round, bool spin) {
    // The caller's preparation is about as long as this worker's wake-up: with a core to
    // spare, spin through its end; without one, a spin would keep the caller off its core.
    awaitWord(
        m_ready, [round](uint32_t ready) { return ready == round; },
        std::chrono::steady_clock::now() + (spin ? m_spin : std::chrono::microseconds(0)));
}

void SideBySideSends::share() {
    for (size_t i = m_next.fetch_add(1); i < m_count; i = m_next.fetch_add(1)) (*m_job)(i);
}

void SideBySideSends::work(Worker& self) {
    pthread_setname_np(pthread_self(), "plendra-send");
    uint32_t seen = 0;
    for (;;) {
        sleepWhile(self.call, seen);
        const uint32_t round = self.call.load(std::memory_order_acquire);
        if (round == kStop) return;
        seen = round;
        // A worker waking after its run was closed (or a later one opened) stays out of it.
        uint32_t entry = m_entry.load(std::memory_order_acquire);
        bool entered = false;
        while (!entered && roundOf(entry) == round && !(entry & kClosed))
            entered = m_entry.compare_exchange_weak(entry, entry + 1, std::memory_order_acq_rel);
        if (!entered) continue;
        // Woken onto the caller's core (every other one busy), this worker has put the caller
        // off it: spinning would only keep it off for the spin's length, and the caller's own
        // spin would keep this worker off in turn.
        const bool besideCaller = sched_getcpu() != m_callerCore.load(std::memory_order_relaxed);
        if (!besideCaller) m_onCallerCore.fetch_add(1, std::memory_order_release);
        awaitJobs(round, besideCaller);
        share();
        // The caller waits once the run is closed; the last one out wakes it.
        const uint32_t left = m_entry.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if ((left & kClosed) && !(left & kInside)) m_entry.notify_one();
    }
}

}  // namespace Plendra

// Dispatch cost of the thread pool against a plain std::thread +
// std::condition_variable queue: throughput of empty jobs from 1 and 8
// producers, and the latency of one job from adding to done.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Qor_ThreadPool.h"

namespace {

constexpr int kJobsPerProducer = 2000;
constexpr unsigned kWorkers = 4;

class EmptyJob : public Qor_ThreadPool::Job {
public:
    void run() override { ran.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> ran{0};
};

// The reference: workers popping function pointers from one locked deque.
class PlainQueue {
public:
    explicit PlainQueue(unsigned workers) {
        for (unsigned i = 0; i < workers; ++i) _threads.emplace_back([this] { work(); });
    }
    ~PlainQueue() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (std::thread& t : _threads) t.join();
    }
    void add(void (*job)(std::atomic<int>*), std::atomic<int>* arg) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _jobs.emplace_back(job, arg);
            ++_outstanding;
        }
        _wake.notify_one();
    }
    void waitAllDone() {
        std::unique_lock<std::mutex> lock(_mutex);
        _done.wait(lock, [this] { return _outstanding == 0; });
    }

private:
    void work() {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_jobs.empty()) return;
            auto [job, arg] = _jobs.front();
            _jobs.pop_front();
            lock.unlock();
            job(arg);
            lock.lock();
            if (--_outstanding == 0) _done.notify_all();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::deque<std::pair<void (*)(std::atomic<int>*), std::atomic<int>*>> _jobs;
    size_t _outstanding = 0;
    bool _stop = false;
    std::vector<std::thread> _threads;
};

void countIt(std::atomic<int>* counter) { counter->fetch_add(1, std::memory_order_relaxed); }

template <typename AddFn>
void produce(int producers, AddFn add) {
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&] {
            for (int i = 0; i < kJobsPerProducer; ++i) add();
        });
    for (std::thread& t : threads) t.join();
}

void BM_PoolThroughput(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    Qor_ThreadPool pool(kWorkers);
    EmptyJob job;  // one job object may stand in the pending list many times
    for (auto _ : state) {
        produce(producers, [&] { pool.addJob(&job, 0); });
        pool.waitForAllJobsDone();
    }
    state.SetItemsProcessed(state.iterations() * producers * kJobsPerProducer);
}
BENCHMARK(BM_PoolThroughput)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainQueueThroughput(benchmark::State& state) {
    const int producers = static_cast<int>(state.range(0));
    PlainQueue queue(kWorkers);
    std::atomic<int> counter{0};
    for (auto _ : state) {
        produce(producers, [&] { queue.add(countIt, &counter); });
        queue.waitAllDone();
    }
    state.SetItemsProcessed(state.iterations() * producers * kJobsPerProducer);
}
BENCHMARK(BM_PlainQueueThroughput)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PoolLatency(benchmark::State& state) {
    Qor_ThreadPool pool(kWorkers);
    EmptyJob job;
    for (auto _ : state) {
        pool.addJob(&job, 0);
        pool.waitForAllJobsDone();
    }
}
BENCHMARK(BM_PoolLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_PlainQueueLatency(benchmark::State& state) {
    PlainQueue queue(kWorkers);
    std::atomic<int> counter{0};
    for (auto _ : state) {
        queue.add(countIt, &counter);
        queue.waitAllDone();
    }
}
BENCHMARK(BM_PlainQueueLatency)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once

#define ASIO_STANDALONE
// One allocator for the handler memory asio recycles (new and delete), whatever
// the C library offers.
#define ASIO_DISABLE_STD_ALIGNED_ALLOC
// Handlers reach their queue through a mutex already; the fences add nothing
// and the thread sanitizer cannot follow them.
#define ASIO_DISABLE_FENCED_BLOCK
#include <asio.hpp>
#include <thread>

namespace Tarnwick {

// The one I/O context of the older devices' sockets, run by one thread for
// the life of the process; socket callbacks leave it for their queue.
class AsioService {
public:
    static asio::io_context& context();

private:
    AsioService();
    ~AsioService();
    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_guard;
    std::thread m_thread;
};

}  // namespace Tarnwick

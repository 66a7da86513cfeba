#include "AsioService.h"

namespace Tarnwick {

AsioService::AsioService() : m_guard(asio::make_work_guard(m_context)) {
    m_thread = std::thread([this] { m_context.run(); });
}

AsioService::~AsioService() {
    m_guard.reset();
    m_context.stop();
    if (m_thread.joinable()) m_thread.join();
}

asio::io_context& AsioService::context() {
    // Never destroyed: sockets held by other statics may outlive any order.
    static AsioService* service = new AsioService();
    return service->m_context;
}

}  // namespace Tarnwick

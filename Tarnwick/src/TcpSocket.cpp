/*
 * Runs a TCP connection on a shared I/O context and reports to a delegate on a dispatch queue.
 * Callers on other threads change the state and the queues under a mutex, then post the socket
 * work. Writes and reads wait in order, one of each in flight, and may be queued as soon as
 * connect has returned true. Failure and disconnect both return to idle, drop what is queued and
 * raise the generation, so late completions of the old connection are ignored. The object can then
 * connect again.
 */
#include "Tarnwick/TcpSocket.h"

#include <array>
#include <deque>
#include <mutex>
#include <optional>

#include "AsioService.h"

namespace Tarnwick {

// Held separately by shared pointer: handlers in flight keep the socket and the buffer alive
// through it, while they refer to the TcpSocket weakly and so do not prolong its life.
struct TcpSocket::Impl {
    explicit Impl(std::shared_ptr<Platform::DispatchQueue> q)
        : socket(AsioService::context()), queue(std::move(q)) {}
    enum class State { idle, connecting, connected };
    asio::ip::tcp::socket socket;
    mutable std::mutex mutex;
    std::shared_ptr<Platform::DispatchQueue> queue;
    std::weak_ptr<TcpSocketDelegate> delegate;
    State state = State::idle;
    std::uint64_t generation = 0;  // a new connection ignores the old one's completions
    std::deque<std::pair<std::vector<std::uint8_t>, long>> writes;
    bool writing = false;
    // The tag at the front belongs to the read in flight and leaves the queue when that read
    // completes.
    std::deque<long> reads;
    bool reading = false;
    std::array<std::uint8_t, 4096> buffer{};
};

// The object must be owned by a shared pointer, since the handlers obtain their weak references
// from weak_from_this.
std::shared_ptr<TcpSocket> TcpSocket::make(std::weak_ptr<TcpSocketDelegate> delegate,
                                           std::shared_ptr<Platform::DispatchQueue> queue) {
    return std::shared_ptr<TcpSocket>(new TcpSocket(std::move(delegate), std::move(queue)));
}

TcpSocket::TcpSocket(std::weak_ptr<TcpSocketDelegate> delegate,
                     std::shared_ptr<Platform::DispatchQueue> queue)
    : m_impl(std::make_shared<Impl>(std::move(queue))) {
    m_impl->delegate = std::move(delegate);
}

// Closed on the I/O thread, as every other use of the descriptor: that ends the operations
// in flight, which then find the socket gone.
TcpSocket::~TcpSocket() {
    asio::post(AsioService::context(), [impl = m_impl] {
        std::lock_guard lock(impl->mutex);
        std::error_code ignored;
        impl->socket.close(ignored);
    });
}

// A null queue keeps the current one. Callbacks already queued still go to the previous delegate,
// because deliver captures it at the time of the event.
void TcpSocket::setDelegate(std::weak_ptr<TcpSocketDelegate> delegate,
                            std::shared_ptr<Platform::DispatchQueue> queue) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->delegate = std::move(delegate);
    if (queue) m_impl->queue = std::move(queue);
}

// Must be called without the mutex, which it takes itself. The delegate is called later, from the
// queue and with no lock held, so it may call back into this socket. If the receiver has gone by
// then, or there is no queue, the event is dropped.
template <typename Call>
void TcpSocket::deliver(Call call) {
    std::weak_ptr<TcpSocketDelegate> delegate;
    std::shared_ptr<Platform::DispatchQueue> queue;
    {
        std::lock_guard lock(m_impl->mutex);
        delegate = m_impl->delegate;
        queue = m_impl->queue;
    }
    if (!queue) return;
    queue->async([delegate, call = std::move(call)] {
        if (auto receiver = delegate.lock()) call(*receiver);
    });
}

// Accepts an IPv4 address in text form; host names are not resolved. True means the attempt has
// been queued, not that it succeeded: the outcome arrives as didConnect or didDisconnect. A socket
// that is not idle gives already_started.
bool TcpSocket::connect(const std::string& host, std::uint16_t port, std::error_code& error) {
    error.clear();
    const auto address = asio::ip::make_address_v4(host, error);
    if (error) return false;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->state != Impl::State::idle) {
            error = asio::error::already_started;
            return false;
        }
        m_impl->state = Impl::State::connecting;
        generation = ++m_impl->generation;
    }
    asio::post(AsioService::context(),
               [weak = weak_from_this(), impl = m_impl, address, port, host, generation] {
                   const auto self = weak.lock();
                   if (!self) return;
                   std::lock_guard lock(self->m_impl->mutex);
                   // The attempt may have been cancelled by disconnect between the post and this
                   // point.
                   if (generation != self->m_impl->generation) return;
                   self->m_impl->socket.async_connect(
                       asio::ip::tcp::endpoint(address, port),
                       [weak, impl, host, port, generation](std::error_code result) {
                           const auto self = weak.lock();
                           if (!self) return;
                           {
                               std::lock_guard inner(self->m_impl->mutex);
                               if (generation != self->m_impl->generation) return;
                           }
                           if (result) {
                               self->failed(result);
                               return;
                           }
                           {
                               std::lock_guard inner(self->m_impl->mutex);
                               self->m_impl->state = Impl::State::connected;
                           }
                           self->deliver([host, port](TcpSocketDelegate& receiver) {
                               receiver.didConnect(host, port);
                           });
                           // Sends what was queued while connecting. Called before the lock below,
                           // since writeNext locks the same mutex.
                           self->writeNext();
                           std::lock_guard inner(self->m_impl->mutex);
                           // Reads asked for while connecting were only queued, so the first one
                           // is started here.
                           if (!self->m_impl->reads.empty() && !self->m_impl->reading) {
                               const long tag = self->m_impl->reads.front();
                               self->m_impl->reading = true;
                               // Posted rather than called, because startRead takes the mutex that
                               // is held here.
                               asio::post(AsioService::context(), [weak, impl, tag] {
                                   if (const auto self = weak.lock()) self->startRead(tag);
                               });
                           }
                       });
               });
    return true;
}

bool TcpSocket::isConnected() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->state == Impl::State::connected;
}

bool TcpSocket::isDisconnected() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->state == Impl::State::idle;
}

// Copies the data, so the caller may reuse its vector at once. While connecting, the data waits
// for the connection; when idle it is dropped without a callback. The timeout is not used.
void TcpSocket::writeData(const std::vector<std::uint8_t>& data, double /*timeout*/, long tag) {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->state == Impl::State::idle) return;  // nothing to write to
        m_impl->writes.emplace_back(data, tag);
    }
    asio::post(AsioService::context(), [weak = weak_from_this(), impl = m_impl] {
        if (const auto self = weak.lock()) self->writeNext();
    });
}

// Does nothing unless connected with no write in flight, so it can be called after any event. One
// write at a time matters because async_write may send in several pieces, and overlapping calls
// could mix their bytes.
void TcpSocket::writeNext() {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->writing || m_impl->writes.empty() || m_impl->state != Impl::State::connected)
        return;
    m_impl->writing = true;
    // The handler holds this pointer too: asio does not copy the bytes, so they must live until
    // the write completes.
    auto payload =
        std::make_shared<std::vector<std::uint8_t>>(std::move(m_impl->writes.front().first));
    const long tag = m_impl->writes.front().second;
    m_impl->writes.pop_front();
    const std::uint64_t generation = m_impl->generation;
    asio::async_write(
        m_impl->socket, asio::buffer(*payload),
        [weak = weak_from_this(), impl = m_impl, payload, tag, generation](std::error_code error,
                                                                           std::size_t) {
            const auto self = weak.lock();
            if (!self) return;
            {
                std::lock_guard inner(self->m_impl->mutex);
                if (generation != self->m_impl->generation) return;
                self->m_impl->writing = false;
            }
            if (error) {
                self->failed(error);
                return;
            }
            self->deliver([tag](TcpSocketDelegate& receiver) { receiver.didWriteData(tag); });
            self->writeNext();
        });
}

// Each call yields at most one didReadData, with whatever has arrived, up to 4096 bytes, so a
// message may be split or joined with another. The timeout is not used.
void TcpSocket::readData(double /*timeout*/, long tag) {
    bool start = false;
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->state == Impl::State::idle) return;
        m_impl->reads.push_back(tag);
        // Decided and marked under one lock, so two callers cannot both start a read. With tags 1
        // and 2 requested in turn, 1 starts at once and 2 waits until 1 completes.
        start = m_impl->state == Impl::State::connected && !m_impl->reading;
        if (start) m_impl->reading = true;
    }
    if (start) {
        asio::post(AsioService::context(), [weak = weak_from_this(), impl = m_impl, tag] {
            if (const auto self = weak.lock()) self->startRead(tag);
        });
    }
}

void TcpSocket::startRead(long tag) {
    std::lock_guard lock(m_impl->mutex);
    if (m_impl->state != Impl::State::connected) return;
    const std::uint64_t generation = m_impl->generation;
    m_impl->socket.async_read_some(
        asio::buffer(m_impl->buffer), [weak = weak_from_this(), impl = m_impl, tag, generation](
                                          std::error_code error, std::size_t size) {
            const auto self = weak.lock();
            if (!self) return;
            std::vector<std::uint8_t> data;
            std::optional<long> next;  // any long is a caller's tag
            {
                std::lock_guard inner(self->m_impl->mutex);
                if (generation != self->m_impl->generation) return;
                if (!error) {
                    // Copied out before the next read starts, since that read fills the same
                    // buffer.
                    data.assign(self->m_impl->buffer.begin(),
                                self->m_impl->buffer.begin() + static_cast<std::ptrdiff_t>(size));
                    if (!self->m_impl->reads.empty()) self->m_impl->reads.pop_front();
                    // Stays set while more tags wait, so a readData call arriving now only queues
                    // its tag.
                    self->m_impl->reading = !self->m_impl->reads.empty();
                    if (self->m_impl->reading) next = self->m_impl->reads.front();
                }
            }
            if (error) {
                self->failed(error);
                return;
            }
            // Queued for the delegate before the next read starts, which keeps the data in order
            // of arrival.
            self->deliver([data = std::move(data), tag](TcpSocketDelegate& receiver) {
                receiver.didReadData(data, tag);
            });
            if (next) self->startRead(*next);
        });
}

// The idle check lets only the first of several errors through, so one lost connection gives one
// didDisconnect. Queued tags get no callback of their own. It closes the socket directly because
// it is called from completion handlers, already on the I/O context.
void TcpSocket::failed(std::error_code error) {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->state == Impl::State::idle) return;
        m_impl->state = Impl::State::idle;
        ++m_impl->generation;
        m_impl->writes.clear();
        m_impl->reads.clear();
        m_impl->reading = m_impl->writing = false;
        std::error_code ignored;
        m_impl->socket.close(ignored);
    }
    deliver([error](TcpSocketDelegate& receiver) { receiver.didDisconnect(error); });
}

// The state is idle as soon as this returns, while the socket is closed later on the I/O context.
// The delegate gets an empty error code, which tells a requested end from a failure; a socket
// already idle reports nothing.
void TcpSocket::disconnect() {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->state == Impl::State::idle) return;
        m_impl->state = Impl::State::idle;
        ++m_impl->generation;
        m_impl->writes.clear();
        m_impl->reads.clear();
        m_impl->reading = m_impl->writing = false;
    }
    asio::post(AsioService::context(), [impl = m_impl] {
        std::lock_guard lock(impl->mutex);
        std::error_code ignored;
        impl->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        impl->socket.close(ignored);
    });
    deliver([](TcpSocketDelegate& receiver) { receiver.didDisconnect({}); });
}

}  // namespace Tarnwick

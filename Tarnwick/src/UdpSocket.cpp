/*
 * Wraps an Asio IPv4 UDP socket and reports to a delegate on the dispatch queue given at creation.
 * Options and binding run on the caller's thread under the mutex and open the socket if needed;
 * receives and sends are started on the I/O service. The state sits in a shared Impl, so a pending
 * receive can outlast the object that began it. Address reuse has to be enabled before binding,
 * and binding comes before receiving on a chosen port. Once closed, a socket does not open again.
 */
#include "Tarnwick/UdpSocket.h"

#include <array>
#include <atomic>

#include "AsioService.h"

namespace Tarnwick {
namespace {

// Datagrams received but not yet handed to the delegate: any host may send to the socket, and
// a busy queue must not make it hold a flood. Past the bound a datagram is dropped, as a full
// socket buffer would drop it.
constexpr std::size_t kMaxWaitingDatagrams = 1024;
// 4,194,304 bytes make 4096 for each of the 1024 datagrams: smaller ones on average reach the
// count first, larger ones the byte bound.
constexpr std::size_t kMaxWaitingBytes = 4u << 20;

struct Waiting {
    // Atomic because the receive handler adds while the delivery queue may subtract, without the
    // mutex.
    std::atomic<std::size_t> datagrams{0};
    std::atomic<std::size_t> bytes{0};
};

}  // namespace

struct UdpSocket::Impl {
    explicit Impl(std::shared_ptr<Platform::DispatchQueue> q)
        : socket(AsioService::context()), queue(std::move(q)) {}
    asio::ip::udp::socket socket;
    std::shared_ptr<Platform::DispatchQueue> queue;
    mutable std::mutex mutex;
    std::weak_ptr<UdpSocketDelegate> delegate;
    bool receiving = false;
    bool closed = false;
    // Larger than the biggest IPv4 UDP payload, so no datagram is cut short. One buffer and one
    // sender are enough because a single receive is pending at a time.
    std::array<std::uint8_t, 65536> buffer{};
    asio::ip::udp::endpoint sender;
    // Shared with the deliveries, which may run after the socket is gone.
    std::shared_ptr<Waiting> waiting = std::make_shared<Waiting>();

    // Opens the IPv4 socket on first use.
    bool open(std::error_code& error) {
        // Closing is final, so a later call fails here instead of opening a new socket. The caller
        // passes error in clear, since a socket that is already open leaves it untouched.
        if (closed) {
            error = asio::error::bad_descriptor;
            return false;
        }
        if (!socket.is_open()) socket.open(asio::ip::udp::v4(), error);
        return !error;
    }
};

std::shared_ptr<UdpSocket> UdpSocket::make(std::weak_ptr<UdpSocketDelegate> delegate,
                                           std::shared_ptr<Platform::DispatchQueue> queue) {
    return std::shared_ptr<UdpSocket>(new UdpSocket(std::move(delegate), std::move(queue)));
}

UdpSocket::UdpSocket(std::weak_ptr<UdpSocketDelegate> delegate,
                     std::shared_ptr<Platform::DispatchQueue> queue)
    : m_impl(std::make_shared<Impl>(std::move(queue))) {
    m_impl->delegate = std::move(delegate);
}

UdpSocket::~UdpSocket() {
    {
        // Sends under way hold the object, so none is left here. With no receive started either,
        // the socket can close on this thread.
        std::lock_guard lock(m_impl->mutex);
        if (!m_impl->receiving) {
            std::error_code ignored;
            m_impl->socket.close(ignored);
            return;
        }
        m_impl->closed = true;
    }
    // A receive under way still holds the state: the socket closes on the I/O thread, which
    // ends that receive.
    asio::post(AsioService::context(), [impl = m_impl] {
        std::lock_guard lock(impl->mutex);
        std::error_code ignored;
        impl->socket.close(ignored);
    });
}

void UdpSocket::setDelegate(std::weak_ptr<UdpSocketDelegate> delegate) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->delegate = std::move(delegate);
}

// Takes the mutex, so the caller must not hold it. The delegate is picked when the call is queued;
// if it is gone by the time the call runs, the call is dropped. The call itself runs without the
// mutex, so a delegate may use the socket from it.
template <typename Call>
void UdpSocket::deliver(Impl& impl, Call call) {
    std::weak_ptr<UdpSocketDelegate> delegate;
    {
        std::lock_guard lock(impl.mutex);
        delegate = impl.delegate;
    }
    impl.queue->async([delegate, call = std::move(call)] {
        if (auto receiver = delegate.lock()) call(*receiver);
    });
}

bool UdpSocket::enableReusePort(std::error_code& error) {
    std::lock_guard lock(m_impl->mutex);
    error.clear();
    if (!m_impl->open(error)) return false;
    m_impl->socket.set_option(asio::socket_base::reuse_address(true), error);
    return !error;
}

bool UdpSocket::bindToPort(std::uint16_t port, std::error_code& error) {
    std::lock_guard lock(m_impl->mutex);
    error.clear();
    if (!m_impl->open(error)) return false;
    m_impl->socket.bind(asio::ip::udp::endpoint(asio::ip::address_v4::any(), port), error);
    return !error;
}

bool UdpSocket::beginReceiving(std::error_code& error) {
    {
        std::lock_guard lock(m_impl->mutex);
        error.clear();
        if (!m_impl->open(error)) return false;
        // A second receive would share the buffer with the first, so a repeated call just reports
        // success.
        if (m_impl->receiving) return true;
        m_impl->receiving = true;
    }
    asio::post(AsioService::context(), [impl = m_impl] { receiveNext(impl); });
    return true;
}

// Arms one receive, whose handler arms the next. It holds impl and not the UdpSocket, so waiting
// for data does not keep the object alive. An abort or the closed flag ends the chain; after
// another error it goes on.
void UdpSocket::receiveNext(const std::shared_ptr<Impl>& impl) {
    std::lock_guard lock(impl->mutex);
    if (impl->closed) return;
    impl->socket.async_receive_from(asio::buffer(impl->buffer), impl->sender,
                                    [impl](std::error_code error, std::size_t size) {
                                        if (error == asio::error::operation_aborted) return;
                                        {
                                            std::lock_guard lock(impl->mutex);
                                            if (impl->closed) return;
                                        }
                                        // Copies the buffer before the next receive may overwrite
                                        // it, and runs outside the lock because deliver() takes
                                        // it.
                                        if (!error) queueReceived(*impl, size);
                                        receiveNext(impl);
                                    });
}

void UdpSocket::queueReceived(Impl& impl, std::size_t size) {
    const auto address = impl.sender.address();
    if (!address.is_v4()) return;
    const std::shared_ptr<Waiting> waiting = impl.waiting;
    // Testing first and adding afterwards is enough, since only the receive handler adds. With
    // 4,194,000 bytes waiting, a datagram of 304 still fits and one of 305 is dropped.
    if (waiting->datagrams.load() >= kMaxWaitingDatagrams ||
        waiting->bytes.load() + size > kMaxWaitingBytes)
        return;
    ++waiting->datagrams;
    waiting->bytes += size;
    std::vector<std::uint8_t> data(impl.buffer.begin(),
                                   impl.buffer.begin() + static_cast<std::ptrdiff_t>(size));
    // Counted off when the delivery runs, or is dropped with the queue.
    std::shared_ptr<void> taken(nullptr, [waiting, size](void*) {
        --waiting->datagrams;
        waiting->bytes -= size;
    });
    deliver(impl,
            [data = std::move(data), host = address.to_v4().to_string(), taken = std::move(taken)](
                UdpSocketDelegate& receiver) { receiver.didReceiveData(data, host); });
}

bool UdpSocket::enableBroadcast(bool enable, std::error_code& error) {
    std::lock_guard lock(m_impl->mutex);
    error.clear();
    if (!m_impl->open(error)) return false;
    m_impl->socket.set_option(asio::socket_base::broadcast(enable), error);
    return !error;
}

void UdpSocket::sendData(const std::vector<std::uint8_t>& data, const std::string& host,
                         std::uint16_t port, double /*timeout*/, long tag) {
    std::error_code error;
    // Takes a numeric IPv4 address only: a host name is not resolved but answered with
    // didNotSendData.
    const auto address = asio::ip::make_address_v4(host, error);
    {
        std::lock_guard lock(m_impl->mutex);
        if (!error) m_impl->open(error);
    }
    if (error) {
        deliver([tag, error](UdpSocketDelegate& receiver) { receiver.didNotSendData(tag, error); });
        return;
    }
    // asio::buffer does not own its bytes, so the handler carries the payload until the send
    // completes.
    auto payload = std::make_shared<std::vector<std::uint8_t>>(data);
    auto self = shared_from_this();
    asio::post(AsioService::context(), [self, payload, address, port, tag] {
        std::lock_guard lock(self->m_impl->mutex);
        self->m_impl->socket.async_send_to(
            asio::buffer(*payload), asio::ip::udp::endpoint(address, port),
            [self, payload, tag](std::error_code sent, std::size_t) {
                if (sent)
                    self->deliver([tag, sent](UdpSocketDelegate& receiver) {
                        receiver.didNotSendData(tag, sent);
                    });
                else
                    self->deliver(
                        [tag](UdpSocketDelegate& receiver) { receiver.didSendData(tag); });
            });
    });
}

void UdpSocket::close() {
    {
        std::lock_guard lock(m_impl->mutex);
        if (m_impl->closed) return;
        m_impl->closed = true;
    }
    // The flag is already set, but the socket itself closes on the I/O service, so didClose may
    // arrive before that. The early return above keeps a repeated close() from announcing it
    // twice.
    auto self = shared_from_this();
    asio::post(AsioService::context(), [self] {
        std::lock_guard lock(self->m_impl->mutex);
        std::error_code ignored;
        self->m_impl->socket.close(ignored);
    });
    deliver([](UdpSocketDelegate& receiver) { receiver.didClose({}); });
}

bool UdpSocket::isClosed() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->closed;
}

std::uint16_t UdpSocket::localPort() const {
    std::lock_guard lock(m_impl->mutex);
    std::error_code error;
    // Yields 0 while the socket is not open, and also when it is open but has no port yet.
    const auto endpoint = m_impl->socket.local_endpoint(error);
    return error ? 0 : endpoint.port();
}

}  // namespace Tarnwick

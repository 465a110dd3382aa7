/*
 * Serves prepared HTTP/1.1 answers on a loopback port: one thread accepts connections, and each
 * connection gets a worker that reads requests, records them and sends what the matching route
 * returns. One mutex guards the routes, the recorded requests, the open descriptors, the workers
 * and the stop flag. Its condition variable announces both new requests and the stop. Stopping has
 * to wake blocked threads: a pipe ends the accept poll, a shutdown ends socket reads and writes,
 * and the condition variable cuts timed pauses short.
 */
#include "support/HttpPeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr size_t kMaxHeaderBytes = 64 * 1024;
// Compared with the declared Content-Length, before the rest of the body is read.
constexpr size_t kMaxBodyBytes = 16u << 20;

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t\r");
    // For " 12 \r" b is 1 and e is 2, which gives "12"; a text of blanks has no b and gives an
    // empty string.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

bool sendAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        // send may take only part of the data, hence the offset. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

HttpPeer::HttpPeer() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        throw std::runtime_error("HttpPeer: socket failed");
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 64) != 0)
        throw std::runtime_error("HttpPeer: bind/listen failed");
    // Port 0 let the system choose, so the real number is asked for after bind.
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    if (::pipe2(m_wakeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("HttpPeer: pipe failed");
    // Started last, because the loop uses the listening socket and the pipe at once.
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

HttpPeer::~HttpPeer() {
    stop();
}

std::string HttpPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpPeer::route(const std::string& method, const std::string& path, Response response) {
    // Wrapped as a handler so that fixed and computed answers share one map; a later route for the
    // same method and path replaces the earlier one.
    route(method, path, Handler([response](const Request&) { return response; }));
}

void HttpPeer::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lk(m_mutex);
    m_routes[{method, path}] = std::move(handler);
}

std::vector<HttpPeer::Request> HttpPeer::requests() const {
    std::lock_guard lk(m_mutex);
    return m_requests;
}

size_t HttpPeer::requestCount() const {
    std::lock_guard lk(m_mutex);
    return m_requests.size();
}

void HttpPeer::clearRequests() {
    std::lock_guard lk(m_mutex);
    m_requests.clear();
}

bool HttpPeer::waitForRequests(size_t n, std::chrono::milliseconds deadline) const {
    std::unique_lock lk(m_mutex);
    return m_cv.wait_for(lk, deadline, [&] { return m_requests.size() >= n; });
}

void HttpPeer::stop() {
    {
        std::lock_guard lk(m_mutex);
        // Makes a repeated call harmless, such as the destructor's after an explicit stop():
        // nothing is joined or closed twice.
        if (m_stopping)
            return;
        m_stopping = true;
        // Shut down rather than closed: the worker still uses the descriptor and closes it itself.
        for (int fd : m_connections)
            ::shutdown(fd, SHUT_RDWR);
    }
    m_cv.notify_all();
    char b = 1;
    [[maybe_unused]] auto w = ::write(m_wakeFds[1], &b, 1);
    // Joined before the workers are taken, so that no new one can be added after the swap.
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lk(m_mutex);
        // Moved out and joined without the lock, since a worker needs m_mutex to finish.
        workers.swap(m_workers);
    }
    for (auto& t : workers)
        t.join();
    ::close(m_listenFd);
    ::close(m_wakeFds[0]);
    ::close(m_wakeFds[1]);
}

bool HttpPeer::waitOrStop(std::chrono::milliseconds d) {
    std::unique_lock lk(m_mutex);
    // True when the full time has passed, false when the peer stops. A new request also wakes the
    // wait, but the predicate sends it back to sleep.
    return !m_cv.wait_for(lk, d, [&] { return m_stopping; });
}

// False when the connection is to be closed: the client went, the peer stops, or the body was cut.
bool HttpPeer::sendBody(int fd, const Response& resp) {
    const std::string_view body = std::string_view(resp.body).substr(0, std::min(resp.sendOnly, resp.body.size()));
    // Zero means one piece. With 10 bytes and pieceBytes 4 the pieces are 4, 4 and 2, with the gap
    // before the second and the third.
    const size_t piece = resp.pieceBytes == 0 ? body.size() : resp.pieceBytes;
    for (size_t off = 0; off < body.size(); off += piece) {
        if (off > 0 && resp.pieceGap.count() > 0 && !waitOrStop(resp.pieceGap))
            return false;
        if (!sendAll(fd, std::string(body.substr(off, piece))))
            return false;
    }
    if (body.size() == resp.body.size())
        return true;
    // Fewer bytes went out than the response holds, so the connection stays open and quiet: the
    // client waits for the rest instead of seeing a close.
    holdSilent(fd);
    return false;
}

void HttpPeer::holdSilent(int fd) {
    for (;;) {
        {
            std::lock_guard lk(m_mutex);
            if (m_stopping)
                return;
        }
        // Only a hang-up or an error wakes it: what the client sends is left unread.
        pollfd p{fd, POLLRDHUP, 0};
        // The 20 ms timeout is there to look at m_stopping again; a result of 0 goes round the
        // loop.
        const int n = ::poll(&p, 1, 20);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 0)
            return;
    }
}

void HttpPeer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakeFds[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the listener, so a stop wins over a client that is waiting to be
        // accepted.
        if (fds[1].revents)
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // The flag check and the registration share one lock with stop(): a descriptor is either
        // listed in time to be shut down, or refused here.
        std::lock_guard lk(m_mutex);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        m_connections.push_back(fd);
        m_workers.emplace_back([this, fd] { serve(fd); });
    }
}

HttpPeer::Response HttpPeer::answer(const Request& req) {
    // Copied under the lock and called outside it, so a handler may use requests() or route(), and
    // a slow one does not hold up other connections.
    Handler h;
    {
        std::lock_guard lk(m_mutex);
        auto it = m_routes.find({req.method, req.path});
        if (it != m_routes.end())
            h = it->second;
    }
    if (!h)
        return Response{404, "not found", {}, {}, false};
    return h(req);
}

void HttpPeer::serve(int fd) {
    // Keeps bytes that arrived beyond the current request; the next round starts with them.
    std::string buf;
    char chunk[8192];
    auto fill = [&]() {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            return true;
        if (n <= 0)
            return false;
        buf.append(chunk, static_cast<size_t>(n));
        return true;
    };
    bool open = true;
    while (open) {
        size_t headEnd;
        while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
            // A head that grows past the limit without its blank line ends the connection with no
            // answer.
            if (buf.size() > kMaxHeaderBytes || !fill()) {
                open = false;
                break;
            }
        }
        if (!open)
            break;
        Request req;
        std::string head = buf.substr(0, headEnd);
        buf.erase(0, headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // The target lies between the first and the last space: "GET /a?x=1 HTTP/1.1" gives 3 and
        // 10, hence "/a?x=1". A line with fewer than two spaces ends the connection.
        size_t s1 = first.find(' '), s2 = first.rfind(' ');
        if (s1 == std::string::npos || s2 == s1)
            break;
        req.method = first.substr(0, s1);
        req.target = first.substr(s1 + 1, s2 - s1 - 1);
        size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        if (q != std::string::npos)
            req.query = req.target.substr(q + 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t e = head.find("\r\n", pos);
            if (e == std::string::npos)
                e = head.size();
            std::string line = head.substr(pos, e - pos);
            size_t colon = line.find(':');
            if (colon != std::string::npos)
                req.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
            pos = e + 2;
        }
        size_t length = 0;
        if (auto it = req.headers.find("content-length"); it != req.headers.end()) {
            try {
                length = std::stoul(it->second);
            } catch (...) {
                break;
            }
        }
        // Body length is taken from Content-Length alone. After a refusal the start of the next
        // request is unknown, so the connection closes.
        if (length > kMaxBodyBytes || req.headers.count("transfer-encoding")) {
            sendAll(fd, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        }
        // Must precede the body read: a client that waits for this line holds its body back until
        // it comes.
        if (lower(req.header("expect")) == "100-continue")
            sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        while (buf.size() < length)
            if (!fill()) {
                open = false;
                break;
            }
        if (!open)
            break;
        req.body = buf.substr(0, length);
        buf.erase(0, length);
        bool closeAfter = lower(req.header("connection")) == "close";
        {
            // Recorded before the answer is made, so delayed and dropped requests count too, and
            // waitForRequests() can return before the client has its response.
            std::lock_guard lk(m_mutex);
            m_requests.push_back(req);
        }
        m_cv.notify_all();
        Response resp = answer(req);
        if (resp.delay.count() > 0 && !waitOrStop(resp.delay))
            break;
        if (resp.dropConnection)
            break;
        std::string out = "HTTP/1.1 " + std::to_string(resp.status) + " " + reason(resp.status) + "\r\n";
        bool hasLength = false;
        for (const auto& [k, v] : resp.headers) {
            out += k + ": " + v + "\r\n";
            if (lower(k) == "content-length")
                hasLength = true;
        }
        // A length set by the route is kept, so it may differ from the body. The computed one
        // covers the full body, even for HEAD or when sendOnly cuts it.
        if (!hasLength)
            out += "Content-Length: " + std::to_string(resp.body.size()) + "\r\n";
        out += closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
        if (!sendAll(fd, out) || (req.method != "HEAD" && !sendBody(fd, resp)) || closeAfter)
            break;
    }
    {
        std::lock_guard lk(m_mutex);
        // Removed before the close: afterwards the system may give the same number to a new
        // connection, which stop() would then shut down by mistake.
        m_connections.erase(std::remove(m_connections.begin(), m_connections.end(), fd), m_connections.end());
    }
    ::close(fd);
}

} // namespace testsupport

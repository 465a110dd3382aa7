// A small real HTTP/1.1 server on 127.0.0.1 (ephemeral port) for tests, on its own threads.
//
// Routes are scripted by method and path (the query is not part of the match); each answer has a
// status, body, headers and an optional delay before it is sent; the body may go out in slow
// pieces (a slow link) or stop part way with the connection held open (a stalled server). Every
// request that arrives is recorded with its headers and body. Unrouted requests get 404.
//
//   testsupport::HttpPeer peer;
//   peer.route("POST", "/login", {200, R"({"code":0})"});
//   ... http GET peer.url("/login") ...
//   auto seen = peer.requests();
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

class HttpPeer {
public:
    struct Request {
        std::string method;
        std::string target; // path and query as sent
        std::string path;
        std::string query;                          // without the "?"
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
        std::string header(const std::string& lowerName) const {
            auto it = headers.find(lowerName);
            return it == headers.end() ? std::string() : it->second;
        }
    };
    struct Response {
        int status = 200;
        std::string body{};
        std::vector<std::pair<std::string, std::string>> headers{};
        // Wait this long before answering (time-out tests); cut short when the peer stops.
        std::chrono::milliseconds delay{0};
        // Close the connection without any answer.
        bool dropConnection = false;
        // The body goes out in pieces of this many bytes, `pieceGap` apart; 0: all at once. The
        // Content-Length is the whole body's either way.
        size_t pieceBytes = 0;
        std::chrono::milliseconds pieceGap{0};
        // Only this many bytes of the body go out; then the connection stays open and silent until
        // the client closes it or the peer stops.
        size_t sendOnly = std::string::npos;
    };
    using Handler = std::function<Response(const Request&)>;

    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;

    void route(const std::string& method, const std::string& path, Response response);
    void route(const std::string& method, const std::string& path, Handler handler);

    std::vector<Request> requests() const;
    size_t requestCount() const;
    void clearRequests();
    // Waits (bounded) until at least n requests arrived; true when they did.
    bool waitForRequests(size_t n, std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

    // Stops accepting and closes every connection; the destructor calls it.
    void stop();

private:
    void acceptLoop();
    void serve(int fd);
    Response answer(const Request& req);
    bool waitOrStop(std::chrono::milliseconds d);
    bool sendBody(int fd, const Response& resp);
    void holdSilent(int fd);

    int m_listenFd = -1;
    int m_wakeFds[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cv;
    bool m_stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> m_routes;
    std::vector<Request> m_requests;
    std::vector<std::thread> m_workers;
    std::vector<int> m_connections;
};

} // namespace testsupport

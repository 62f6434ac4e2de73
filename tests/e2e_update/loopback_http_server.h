#pragma once
// A tiny HTTP/1.1 server for tests, bound to 127.0.0.1 on a free port and run
// on a thread of the test process. It answers GET requests with the bodies
// registered for their paths (404 otherwise), one connection at a time, and
// counts the requests per path.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace e2e {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    unsigned short Port() const { return port_; }
    // http://127.0.0.1:<port><path>; the path starts with "/".
    std::wstring Url(const std::string& path) const;

    void Serve(const std::string& path, std::string body);
    int RequestCount(const std::string& path) const;

private:
    void Run();
    void Answer(std::uintptr_t connection);

    std::uintptr_t listener_ = 0; // a SOCKET; kept out of this header with winsock2.h
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on (it was free a moment ago).
unsigned short ClosedLoopbackPort();

} // namespace e2e

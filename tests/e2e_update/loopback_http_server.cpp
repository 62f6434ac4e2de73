#include <winsock2.h>

#include "loopback_http_server.h"

#include <stdexcept>

namespace e2e {

namespace {

struct WinsockSession {
    WinsockSession() {
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            throw std::runtime_error("Winsock did not start");
    }
    ~WinsockSession() { WSACleanup(); }
};

// The local static starts Winsock on the first call, even with several threads calling, and keeps
// it up until the process ends.
void EnsureWinsock() {
    static WinsockSession session;
}

// Port 0 makes the system choose a free port at bind; BoundPort then reads which one it was.
sockaddr_in LoopbackAddress(unsigned short port) {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

unsigned short BoundPort(SOCKET socket) {
    sockaddr_in bound = {};
    int length = sizeof bound;
    getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

// The request line's path: "GET /path HTTP/1.1".
std::string RequestPath(const std::string& request) {
    // For "GET /info.txt HTTP/1.1" the spaces are at 3 and 13, so 9 characters from 4 on are the
    // path. Without two spaces the path is empty.
    size_t first = request.find(' ');
    size_t second = first == std::string::npos ? first : request.find(' ', first + 1);
    if (second == std::string::npos)
        return {};
    return request.substr(first + 1, second - first - 1);
}

bool SendAll(SOCKET connection, const char* data, size_t size) {
    // send may take fewer bytes than offered, so the rest is sent in further rounds. Pieces of at
    // most 1 MiB keep the size within an int.
    while (size > 0) {
        int chunk = static_cast<int>(size < (1u << 20) ? size : (1u << 20));
        int sent = send(connection, data, chunk, 0);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    EnsureWinsock();
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    listener_ = listener;
    sockaddr_in address = LoopbackAddress(0);
    if (listener == INVALID_SOCKET ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0)
        throw std::runtime_error("the loopback server could not listen");
    port_ = BoundPort(listener);
    thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread uses the listener until it has been joined, so the socket is closed last. An idle
    // thread sees the flag within about a tenth of a second.
    stopping_ = true;
    thread_.join();
    closesocket(static_cast<SOCKET>(listener_));
}

std::wstring LoopbackHttpServer::Url(const std::string& path) const {
    // Each char is widened on its own, which is right for ASCII paths only.
    return L"http://127.0.0.1:" + std::to_wstring(port_) + std::wstring(path.begin(), path.end());
}

void LoopbackHttpServer::Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[path] = std::move(body);
}

int LoopbackHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void LoopbackHttpServer::Run() {
    SOCKET listener = static_cast<SOCKET>(listener_);
    while (!stopping_) {
        // select changes the set it is given, so it is filled anew each round. The wait of 100000
        // microseconds bounds how long stopping_ goes unnoticed.
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener, &readable);
        timeval wait = {0, 100000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0)
            continue;
        SOCKET connection = accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET)
            continue;
        Answer(connection);
        shutdown(connection, SD_SEND);
        closesocket(connection);
    }
}

void LoopbackHttpServer::Answer(std::uintptr_t socket) {
    SOCKET connection = static_cast<SOCKET>(socket);
    std::string request;
    char chunk[4096];
    // The blank line may arrive split over two reads, so the whole text is searched each time.
    // 65536 bytes without one end the reading.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        int got = recv(connection, chunk, sizeof chunk, 0);
        if (got <= 0)
            return;
        request.append(chunk, static_cast<size_t>(got));
    }
    std::string path = RequestPath(request);
    std::string body;
    bool found = false;
    {
        std::lock_guard lock(mutex_);
        // Unknown paths are counted too, and before the answer is sent: a client that has its
        // answer is already in the count. The body is copied so that sending needs no lock.
        ++requests_[path];
        auto entry = bodies_.find(path);
        if (entry != bodies_.end()) {
            body = entry->second;
            found = true;
        }
    }
    std::string header = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                         "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (SendAll(connection, header.data(), header.size()))
        SendAll(connection, body.data(), body.size());
}

unsigned short ClosedLoopbackPort() {
    EnsureWinsock();
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = LoopbackAddress(0);
    // Bound but never listening, then released, so a connection to this port finds no server.
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    unsigned short port = BoundPort(probe);
    closesocket(probe);
    return port;
}

} // namespace e2e

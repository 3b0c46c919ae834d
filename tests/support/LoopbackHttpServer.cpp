/*
 * One thread accepts a connection, reads a request, answers it and closes it before taking the
 * next. The test's thread steers it through shared state: atomics for stopping, cutting and
 * stalling, and a mutex for the strings. Socket waits and the stall loop keep checking the stop
 * flag, which lets the destructor join the thread even while a client is silent.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace pulsereel::test {
namespace {

/// Waits until `fd` is ready or the server stops; false when it stopped.
bool WaitReady(int fd, short events, const std::atomic<bool>& stopping) {
    // The 20 ms timeout bounds how long a stop goes unnoticed; a timeout or a failed poll just
    // checks the flag and tries again.
    pollfd entry{fd, events, 0};
    while (!stopping) {
        const int ready = ::poll(&entry, 1, 20);
        if (ready > 0) return true;
    }
    return false;
}

// A single send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
// has hung up into a false result, where SIGPIPE would end the test process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::string HeaderValue(const std::string& request, const std::string& name) {
    const std::size_t at = request.find("\r\n" + name + ":");
    if (at == std::string::npos) return {};
    // Skips the CRLF, the name and the colon: for "Range" that is 5 + 3 = 8 characters.
    std::size_t start = at + name.size() + 3;
    while (start < request.size() && request[start] == ' ') ++start;
    return request.substr(start, request.find("\r\n", start) - start);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::filesystem::path root) : root_(std::move(root)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // The port stays zero, so the system picks a free one; getsockname reads it back below for
    // address().
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the loopback server cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, once the listener and port that the thread and callers use are set.
    thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // Set before the join, which would otherwise wait forever; the listener is closed only after
    // the thread has stopped polling it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackHttpServer::StallFilesUnder(std::string prefix) {
    std::lock_guard lock(mutex_);
    stallPrefix_ = std::move(prefix);
    stalling_ = true;
}

std::string LoopbackHttpServer::lastRange() const {
    std::lock_guard lock(mutex_);
    return lastRange_;
}

void LoopbackHttpServer::Serve() {
    while (WaitReady(listener_, POLLIN, stopping_)) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void LoopbackHttpServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    // TCP may deliver the request in pieces, so it is gathered up to the blank line that ends its
    // headers.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!WaitReady(client, POLLIN, stopping_)) return;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        request.append(buffer, static_cast<std::size_t>(got));
    }
    ++requests_;
    // The 2 steps over the space and the leading slash: "GET /a/b.mp4 HTTP/1.1" gives "a/b.mp4".
    // With the slash kept, `root_ / path` would be an absolute path that drops the root.
    const std::size_t pathStart = request.find(' ') + 2;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    const std::string range = HeaderValue(request, "Range");
    bool stall = false;
    {
        std::lock_guard lock(mutex_);
        lastRange_ = range;
        stall = stalling_ && path.rfind(stallPrefix_, 0) == 0;
    }
    const std::filesystem::path file = root_ / path;
    std::error_code error;
    if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, error)) {
        const std::string missing = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(client, missing.data(), missing.size());
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(file);
    std::uintmax_t from = 0;
    if (range.rfind("bytes=", 0) == 0) from = std::stoull(range.substr(6));
    // An empty file asked for from 0 has `from` equal to `size`; the second test lets it through
    // as an empty 200.
    if (from >= size && size > 0) {
        const std::string unsatisfiable = "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(client, unsatisfiable.data(), unsatisfiable.size());
        return;
    }
    std::string head = from > 0 ? "HTTP/1.1 206 Partial Content\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Length: " + std::to_string(size - from) + "\r\n";
    // The last position is inclusive: from 200 in a 1000-byte file gives "bytes 200-999/1000" and
    // a Content-Length of 800.
    if (from > 0) head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(size - 1) + "/" + std::to_string(size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!SendAll(client, head.data(), head.size())) return;

    // Stalled: hold the connection until told otherwise or stopped.
    if (stall)
        while (stalling_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stopping_) return;

    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    // Taking the cut and resetting it in one step confines it to one body. The headers have
    // already promised the full length, so the client sees the body end early.
    const std::int64_t cut = cutAfter_.exchange(-1);
    std::uintmax_t left = size - from;
    if (cut >= 0) left = std::min<std::uintmax_t>(left, static_cast<std::uintmax_t>(cut));
    std::vector<char> chunk(64 * 1024);
    while (left > 0) {
        const std::uintmax_t step = std::min<std::uintmax_t>(chunk.size(), left);
        in.read(chunk.data(), static_cast<std::streamsize>(step));
        if (!SendAll(client, chunk.data(), step)) return;
        left -= step;
    }
}

}  // namespace pulsereel::test

/*
 * Runs a small HTTP server on one thread: it accepts a connection, reads the request, picks the
 * prepared reply, sends it and closes. The test's thread sets replies and counts requests
 * meanwhile, so the reply table and the recorded paths are touched under the mutex. Start has to
 * succeed before base names a usable port, and the destructor stops the thread through a pipe
 * before it closes any descriptor.
 */
#include "tests/integration/support/StubBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace kyx::test {

namespace {

constexpr std::string_view kBase = "/api/";

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// One send may take only part of the data, so the rest is sent again until nothing is left.
// MSG_NOSIGNAL turns a client that hung up into a false return instead of a SIGPIPE that would end
// the test process.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

StubBackend::StubBackend() = default;

StubBackend::~StubBackend() {
    if (thread_.joinable()) {
        const char stop = 'x';
        (void)!::write(wake_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : stalled_) ::close(fd);
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) ::close(fd);
}

bool StubBackend::Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0 || ::pipe(wake_) != 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0)
        return false;
    socklen_t length = sizeof address;
    if (::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
}

std::string StubBackend::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(kBase);
}

void StubBackend::Answer(const std::string& prefix, std::string body, int status) {
    std::lock_guard lock(mutex_);
    // A second call for the same prefix replaces the first, so an Answer also lifts an earlier
    // Stall for requests still to come.
    replies_[prefix] = {status, std::move(body), false};
}

void StubBackend::Stall(const std::string& prefix) {
    std::lock_guard lock(mutex_);
    replies_[prefix] = {0, {}, true};
}

int StubBackend::Requests(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    // Paths are stored without the base, so "users/" counts a request for "/api/users/Ann";
    // stalled requests count too, and an empty prefix counts all.
    return static_cast<int>(std::count_if(paths_.begin(), paths_.end(),
                                          [&](const std::string& p) { return p.starts_with(prefix); }));
}

void StubBackend::Serve() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        // The stop byte is looked at first, so connections still waiting do not delay the end.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) Handle(client);
    }
}

void StubBackend::Handle(int client) {
    // The request line and headers, then as much body as Content-Length names.
    std::string request;
    char chunk[4096];
    size_t headerEnd;
    while ((headerEnd = request.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) {
            ::close(client);
            return;
        }
        request.append(chunk, static_cast<size_t>(n));
    }
    size_t bodyLength = 0;
    std::string lower = request.substr(0, headerEnd);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The search text is lowercased because header names ignore case, and it ends at the headers,
    // so the body cannot match. The 17 skips the line break and "content-length:" itself.
    if (size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
        bodyLength = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
    // The 4 is the blank line's "\r\n\r\n": with headers ending at 100 and a body of 20, reading
    // goes on to 124 bytes. A client that stops early is answered all the same.
    while (request.size() < headerEnd + 4 + bodyLength) {
        const ssize_t n = ::recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<size_t>(n));
    }
    // The path lies between the first two spaces: "GET /api/users/Ann HTTP/1.1" gives "users/Ann"
    // once the base is cut. A path outside the base becomes empty.
    const size_t pathStart = request.find(' ') + 1;
    std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    path = path.starts_with(kBase) ? path.substr(kBase.size()) : std::string();

    Reply reply{404, "not here", false};
    {
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        // With "users/" and "users/Ann" both prepared, "users/Ann" takes the second. Starting from
        // 0 with >= lets an entry with an empty prefix serve as the fallback.
        size_t longest = 0;
        for (const auto& [prefix, candidate] : replies_)
            if (path.starts_with(prefix) && prefix.size() >= longest) {
                longest = prefix.size();
                reply = candidate;
            }
        if (reply.stall) {
            // The descriptor stays open, so the client sees a live connection without an answer
            // until the destructor closes it.
            stalled_.push_back(client);
            return;
        }
    }
    const std::string head =
        "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(reply.body.size()) +
        "\r\nConnection: close\r\n\r\n";
    if (WriteAll(client, head)) WriteAll(client, reply.body);
    ::close(client);
}

// The item {"id":{i}} with count 2 gives [{"id":0},{"id":1}], and count 0 gives []. The search
// resumes behind each inserted number.
std::string ManyOf(const std::string& item, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ',';
        std::string entry = item;
        const std::string number = std::to_string(i);
        for (size_t at = entry.find("{i}"); at != std::string::npos;
             at = entry.find("{i}", at + number.size()))
            entry.replace(at, 3, number);
        out += entry;
    }
    return out + "]";
}

}  // namespace kyx::test

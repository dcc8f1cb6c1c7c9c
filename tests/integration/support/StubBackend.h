#pragma once
// Test equipment: a broken or hostile REST backend on 127.0.0.1, for the answers the stand-in
// server never gives (a list of 100,000 entries, a friend list that is not JSON). Each request is
// answered by the entry whose path prefix (after the base) is the longest that matches: its status
// and body, or no answer at all; any other path gets 404. It serves on its own thread.
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kyx::test {

class StubBackend {
  public:
    StubBackend();
    ~StubBackend();
    StubBackend(const StubBackend&) = delete;
    StubBackend& operator=(const StubBackend&) = delete;

    // Listens on a free port; false when it cannot.
    bool Start();
    // The REST base the client is pointed at: "http://127.0.0.1:PORT/api/".
    std::string base() const;

    void Answer(const std::string& prefix, std::string body, int status = 200);
    // Requests under the prefix are read and never answered.
    void Stall(const std::string& prefix);
    // How many requests under the prefix arrived.
    int Requests(const std::string& prefix) const;

  private:
    struct Reply {
        int status = 200;
        std::string body;
        bool stall = false;
    };
    void Serve();
    void Handle(int client);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> paths_;  // every request's path after the base
    std::vector<int> stalled_;        // connections held open, closed at the end
};

// A JSON array of count copies of item, where each "{i}" in item becomes the entry's number.
std::string ManyOf(const std::string& item, int count);

}  // namespace kyx::test

#pragma once
// The stand-in server on 127.0.0.1 for the benchmarks that time its answers: started with its test
// hooks, one account "Bench" registered, and requests sent with that account's session.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "tests/integration/support/DevServer.h"

namespace kyx {

class WebRequest;

class BenchServer {
  public:
    BenchServer();
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    bool ok() const { return ok_; }
    // What kept the server or the last request from answering.
    const std::string& failure() const { return failure_; }
    // A JSON post to a test hook under the API base ("test/seed/...").
    bool Seed(const std::string& path, const std::string& json);
    // A request to the API base with the account's session; its answer, or empty on a failure.
    std::string Get(const std::string& path);
    std::string Post(const std::string& path, const std::string& body);

    DevServer server;

  private:
    bool Send(WebRequest& request, const std::string& what);
    NetSystem net_;
    Engine engine_;
    std::string token_;
    std::string failure_;
    bool ok_ = false;
};

}  // namespace kyx

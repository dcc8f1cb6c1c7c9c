#pragma once
// The network pump: one engine system that drives the web requests (libcurl multi, on the main
// thread) and hands socket arrivals from their network threads to the main thread, once per frame
// in BeginFrame. WaitForActivity blocks until something arrives, for loops that run off the clock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace kyx {

class WebRequest;
class SocketIO;

struct NetPolicy {
    // Development builds only: plain http/ws to addresses other than loopback.
    bool allowPlainRemote = false;
    // Extra PEM file of trusted certificates (a self-hosted backend); the system store otherwise.
    std::string caFile;
    // Every web request gives up after these, so a server that never answers cannot hold a screen.
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    // The largest answer kept where a request sets no limit of its own, counted after
    // decompression (a small gzip answer may unpack to far more); a larger one fails the request.
    uint64_t maxAnswerBytes = 16u << 20;
};

class NetSystem : public EngineSystem {
  public:
    explicit NetSystem(NetPolicy policy = {});
    ~NetSystem() override;
    NetSystem(const NetSystem&) = delete;
    NetSystem& operator=(const NetSystem&) = delete;

    // The system the engine's requests and sockets use; set while one exists.
    static NetSystem* Current();

    void BeginFrame() override { Pump(); }
    void Pump();
    // Blocks until a web transfer has activity or a socket has delivered, at most `seconds`.
    void WaitForActivity(double seconds);
    // Called from any thread when something is ready to deliver.
    void Notify();

    const NetPolicy& policy() const { return policy_; }
    void SetPolicy(NetPolicy policy) { policy_ = std::move(policy); }

    // The session token sent as "Authorization: Bearer" by every request once set; empty clears.
    void SetSessionToken(std::string token) { sessionToken_ = std::move(token); }
    const std::string& sessionToken() const { return sessionToken_; }

    size_t activeRequests() const { return requests_.size(); }

  private:
    friend class WebRequest;
    friend class SocketIO;
    void Start(std::shared_ptr<WebRequest> request);
    void Cancel(WebRequest* request);
    void AddSocket(SocketIO* socket);
    void RemoveSocket(SocketIO* socket);

    NetPolicy policy_;
    std::string sessionToken_;
    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<WebRequest>> requests_;
    std::vector<SocketIO*> sockets_;
    bool pumping_ = false;
};

}  // namespace kyx

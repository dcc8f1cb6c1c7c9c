/*
 * Runs libcurl transfers and socket deliveries from a single pump. A started request is kept alive
 * by requests_ until it finishes or is cancelled, while sockets are plain pointers that have to
 * unregister before they die. Notify wakes a WaitForActivity blocked on the same multi handle.
 */
#include "engine/net/NetSystem.h"

#include <algorithm>
#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"

namespace kyx {
namespace {
NetSystem* current = nullptr;
std::once_flag curlInit;
}  // namespace

NetSystem::NetSystem(NetPolicy policy) : policy_(std::move(policy)) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    current = this;
}

NetSystem::~NetSystem() {
    auto* m = static_cast<CURLM*>(multi_);
    // Easy handles have to leave the multi handle before its cleanup, and clearing net_ keeps a
    // request that outlives this system from holding a dangling pointer.
    for (auto& r : requests_) {
        curl_multi_remove_handle(m, static_cast<CURL*>(r->easy_));
        r->net_ = nullptr;
    }
    requests_.clear();
    // Detaching comes before the cleanup below, since a network thread may still call Notify on
    // multi_ until then.
    for (SocketIO* s : sockets_) s->DetachNet();
    curl_multi_cleanup(m);
    if (current == this) current = nullptr;
}

NetSystem* NetSystem::Current() {
    return current;
}

void NetSystem::Start(std::shared_ptr<WebRequest> request) {
    curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    requests_.push_back(std::move(request));
}

void NetSystem::Cancel(WebRequest* request) {
    auto it =
        std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == request; });
    if (it == requests_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
    requests_.erase(it);
}

void NetSystem::AddSocket(SocketIO* socket) {
    sockets_.push_back(socket);
}

void NetSystem::RemoveSocket(SocketIO* socket) {
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), socket), sockets_.end());
}

void NetSystem::Pump() {
    if (pumping_) return;  // a handler that pumps again would reorder deliveries
    pumping_ = true;
    auto* m = static_cast<CURLM*>(multi_);
    if (!requests_.empty()) {
        int running = 0;
        curl_multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebRequest* done = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
            // Copied now because removing the handle invalidates msg.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(m, msg->easy_handle);
            auto it = std::find_if(requests_.begin(), requests_.end(),
                                   [&](const auto& r) { return r.get() == done; });
            if (it == requests_.end()) continue;
            // Our own reference keeps the request alive through Finish. Erasing first means a
            // handler that starts or cancels requests cannot upset the iterator.
            auto keep = *it;
            requests_.erase(it);
            keep->Finish(code);
        }
    }
    // A handler may close or destroy sockets; deliver only to those still registered.
    std::vector<SocketIO*> sockets = sockets_;
    for (SocketIO* s : sockets)
        if (std::find(sockets_.begin(), sockets_.end(), s) != sockets_.end()) s->Deliver();
    pumping_ = false;
}

void NetSystem::WaitForActivity(double seconds) {
    // 0.25 seconds becomes 250 ms; a negative wait becomes 0 and returns at once.
    int ms = static_cast<int>(std::max(0.0, seconds) * 1000.0);
    int numfds = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, &numfds);
}

void NetSystem::Notify() {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

}  // namespace kyx

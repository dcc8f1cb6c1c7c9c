#pragma once
// The server link's socket in tests: records what the link registers and emits. Alone it is a
// scripted socket (a test raises events and errors as the server or the socket library would);
// given a real socket it passes everything on and only keeps the record.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/account/ServerSocket.h"

namespace kyx::test {

class RecordingSocket : public ServerSocket {
  public:
    struct Emitted {
        std::string event;
        Json args;
    };

    RecordingSocket() = default;
    // journal (optional) keeps the emits across the sockets of reconnections.
    explicit RecordingSocket(std::unique_ptr<ServerSocket> inner, std::vector<Emitted>* journal = nullptr)
        : inner_(std::move(inner)), journal_(journal) {}

    void Open() override {
        ++opens;
        if (inner_) inner_->Open();
    }
    void Close() override {
        ++closes;
        if (inner_) inner_->Close();
    }
    bool connected() const override { return inner_ ? inner_->connected() : opens > closes; }
    void On(const std::string& event, Handler handler) override {
        registrations.push_back(event);
        if (inner_)
            inner_->On(event, std::move(handler));
        else
            handlers[event] = std::move(handler);
    }
    void OnError(ErrorHandler handler) override {
        registrations.push_back("<error>");
        if (inner_)
            inner_->OnError(std::move(handler));
        else
            errorHandler = std::move(handler);
    }
    void Emit(const std::string& event, const Json& args) override {
        emitted.push_back({event, args});
        if (journal_) journal_->push_back({event, args});
        if (inner_) inner_->Emit(event, args);
    }

    // Scripted only: what the server or the socket library would raise.
    void Fire(const std::string& event, Json args = Json::array()) {
        if (auto it = handlers.find(event); it != handlers.end()) it->second(args);
    }
    void FireError(SocketIOErrorKind kind, std::string message) {
        errorHandler(SocketIOError{kind, std::move(message)});
    }

    std::vector<Emitted> EmittedAs(const std::string& event) const {
        std::vector<Emitted> out;
        for (const auto& e : emitted)
            if (e.event == event) out.push_back(e);
        return out;
    }
    std::vector<std::string> EmittedEvents() const {
        std::vector<std::string> out;
        for (const auto& e : emitted) out.push_back(e.event);
        return out;
    }

    int opens = 0;
    int closes = 0;
    std::vector<std::string> registrations;
    std::map<std::string, Handler> handlers;
    ErrorHandler errorHandler;
    std::vector<Emitted> emitted;

  private:
    std::unique_ptr<ServerSocket> inner_;
    std::vector<Emitted>* journal_ = nullptr;
};

inline size_t CountEmitted(const std::vector<RecordingSocket::Emitted>& journal, const std::string& event) {
    size_t n = 0;
    for (const auto& e : journal) n += e.event == event;
    return n;
}

}  // namespace kyx::test

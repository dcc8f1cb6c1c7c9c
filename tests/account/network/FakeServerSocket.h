#pragma once
// A scripted socket for the link's unit tests: records what the link registers and emits, and
// lets a test raise events and errors as the server or the socket library would.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/account/ServerSocket.h"

namespace kyx::test {

class FakeServerSocket : public ServerSocket {
  public:
    struct Emitted {
        std::string event;
        Json args;
    };

    void Open() override { ++opens; }
    void Close() override { ++closes; }
    bool connected() const override { return opens > closes; }
    void On(const std::string& event, Handler handler) override {
        registrations.push_back(event);
        handlers[event] = std::move(handler);
    }
    void OnError(ErrorHandler handler) override {
        registrations.push_back("<error>");
        errorHandler = std::move(handler);
    }
    void Emit(const std::string& event, const Json& args) override { emitted.push_back({event, args}); }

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

    int opens = 0;
    int closes = 0;
    std::vector<std::string> registrations;
    std::map<std::string, Handler> handlers;
    ErrorHandler errorHandler;
    std::vector<Emitted> emitted;
};

}  // namespace kyx::test

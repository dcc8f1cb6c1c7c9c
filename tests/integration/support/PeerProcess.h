#pragma once
// The other player of a two-process test: a forked child of the test process, which meets the
// parent only through the server and two pipes (one-byte words to the child, lines back). Fork it
// before this process starts a network thread: the child runs on a copy of the process as it was,
// and the parent's fixture (the stand-in server) stays the parent's.
#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

namespace kyx {

class PeerProcess {
  public:
    // What the child sees of the parent.
    class Parent {
      public:
        Parent(int words, FILE* lines) : words_(words), lines_(lines) {}
        bool AwaitWord();  // false once the parent is gone
        void Tell(const std::string& line);

      private:
        int words_;
        FILE* lines_;
    };
    // Forks at once. The child runs play: "" ends it with exit code 0, any other answer is told
    // to the parent as "error <answer>" and ends it with exit code 1.
    explicit PeerProcess(const std::function<std::string(Parent&)>& play);
    ~PeerProcess();  // a child still running is killed and reaped
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    bool Say();                // one word to the child
    std::string ReadLine();    // the child's next line; "" once it has closed its end
    bool EndedWithoutError();  // waits for the child's end: exit code 0

  private:
    pid_t pid_ = -1;
    int words_ = -1;
    FILE* lines_ = nullptr;
};

}  // namespace kyx

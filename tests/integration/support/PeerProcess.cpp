/*
 * Forks the test process and joins the two halves with a pipe in each direction. The child runs
 * the given function with a Parent and exits inside the constructor, while the parent steers it
 * with Say and ReadLine and finally collects its exit code. Each half closes the pipe ends it does
 * not use, so a read ends once the other half is gone.
 */
#include "tests/integration/support/PeerProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace kyx {

bool PeerProcess::Parent::AwaitWord() {
    char word = 0;
    return ::read(words_, &word, 1) == 1;
}

void PeerProcess::Parent::Tell(const std::string& line) {
    std::fputs((line + "\n").c_str(), lines_);
    // A stream on a pipe is buffered, and _exit does not flush it, so an unflushed line would
    // never reach the parent.
    std::fflush(lines_);
}

PeerProcess::PeerProcess(const std::function<std::string(Parent&)>& play) {
    int words[2], lines[2];
    if (::pipe(words) != 0) return;
    if (::pipe(lines) != 0) {
        ::close(words[0]);
        ::close(words[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(words[1]);
        ::close(lines[0]);
        Parent parent(words[0], ::fdopen(lines[1], "w"));
        const std::string error = play(parent);
        if (!error.empty()) parent.Tell("error " + error);
        ::_exit(error.empty() ? 0 : 1);  // no destructors of the parent's copy run here
    }
    ::close(words[0]);
    ::close(lines[1]);
    if (pid_ < 0) {
        ::close(words[1]);
        ::close(lines[0]);
        return;
    }
    words_ = words[1];
    lines_ = ::fdopen(lines[0], "r");
}

PeerProcess::~PeerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (lines_) std::fclose(lines_);
    if (words_ >= 0) ::close(words_);
}

bool PeerProcess::Say() {
    return words_ >= 0 && ::write(words_, "w", 1) == 1;
}

std::string PeerProcess::ReadLine() {
    std::string line;
    if (!lines_) return line;
    for (int c = std::fgetc(lines_); c != EOF && c != '\n'; c = std::fgetc(lines_))
        line += static_cast<char>(c);
    return line;
}

bool PeerProcess::EndedWithoutError() {
    if (pid_ <= 0) return false;
    int status = 0;
    const bool reaped = ::waitpid(pid_, &status, 0) == pid_;
    // The pid is forgotten once waited for, so the destructor cannot kill an unrelated process
    // that has since been given the same number.
    pid_ = -1;
    return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kyx

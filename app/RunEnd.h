#pragma once
// What ends a scripted or headless run by itself: an amount of game time, or log lines seen.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace kyx {

// Ends the run (exit code 0) after that much game time.
class RunTimer : public Component {
  public:
    explicit RunTimer(double seconds) : seconds_(seconds) {}
    void Update() override;

  private:
    double seconds_;
};

// Counts, from its making on, how often each wanted text is logged (each as often as it is
// listed), whichever thread logs it.
class LoggedTexts {
  public:
    explicit LoggedTexts(const std::vector<std::string>& wanted);
    ~LoggedTexts();
    LoggedTexts(const LoggedTexts&) = delete;
    LoggedTexts& operator=(const LoggedTexts&) = delete;
    bool AllSeen() const;

    struct Tally;

  private:
    std::shared_ptr<Tally> tally_;  // shared with the sink: the log may call a copy after removal
    int sink_ = 0;
};

// Ends the run (exit code 0) once every wanted text has been logged: a run waits for what it came
// to see, however long a busy machine takes for it.
class RunUntilLogged : public Component {
  public:
    explicit RunUntilLogged(std::shared_ptr<const LoggedTexts> texts) : texts_(std::move(texts)) {}
    void Update() override;

  private:
    std::shared_ptr<const LoggedTexts> texts_;
};

}  // namespace kyx

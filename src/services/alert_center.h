#pragma once
// Modal alerts (title, message, buttons, an optional text field), shown one at a time and never blocking.
// Whoever draws them (the engine's alert layer) registers as the presenter and answers each alert with the
// index of the button pressed; alerts shown before a presenter exists wait in the queue.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/service.h"

namespace services {

struct Alert {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // the first is the cancel button
  bool hasTextField = false;
  std::string textFieldPlaceholder;
  // Called on the main thread with the button index and the text field's content.
  std::function<void(int button, const std::string& text)> onDismiss;
};

class AlertCenter : public os::Service<AlertCenter> {
 public:
  using Presenter = std::function<void(const Alert&)>;

  void show(Alert alert);
  // The presenter is handed the front alert whenever none is on screen.
  void setPresenter(Presenter presenter);
  // The presenter reports the answer to the alert on screen; the next queued one is presented.
  void answer(int button, const std::string& text = "");

  std::optional<Alert> current() const;
  size_t pending() const;  // on screen and waiting

 private:
  friend os::Service<AlertCenter>;
  AlertCenter() = default;
  void presentNext(std::unique_lock<std::mutex>& lock);
  mutable std::mutex mutex_;
  std::deque<Alert> queue_;
  bool onScreen_ = false;
  Presenter presenter_;
};

}  // namespace services

/*
 * Queues alerts and hands only the front one to the presenter, so that one is on screen at a time.
 * The front stays queued until answer pops it, which is why pending counts it and current can
 * return it.
 */
#include "services/alert_center.h"

namespace services {

void AlertCenter::show(Alert alert) {
  std::unique_lock lock(mutex_);
  queue_.push_back(std::move(alert));
  presentNext(lock);
}

void AlertCenter::setPresenter(Presenter presenter) {
  std::unique_lock lock(mutex_);
  presenter_ = std::move(presenter);
  presentNext(lock);
}

void AlertCenter::answer(int button, const std::string& text) {
  std::unique_lock lock(mutex_);
  if (!onScreen_ || queue_.empty()) return;
  Alert answered = std::move(queue_.front());
  queue_.pop_front();
  onScreen_ = false;
  // The dismiss callback runs unlocked, so it may show new alerts without deadlocking on the
  // mutex.
  lock.unlock();
  if (answered.onDismiss) answered.onDismiss(button, text);
  lock.lock();
  presentNext(lock);
}

std::optional<Alert> AlertCenter::current() const {
  std::lock_guard lock(mutex_);
  if (!onScreen_ || queue_.empty()) return std::nullopt;
  return queue_.front();
}

size_t AlertCenter::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void AlertCenter::presentNext(std::unique_lock<std::mutex>& lock) {
  if (onScreen_ || queue_.empty() || !presenter_) return;
  onScreen_ = true;
  // Copies are taken because the queue and the presenter may change once the lock is released.
  Alert front = queue_.front();
  Presenter presenter = presenter_;
  // The presenter may answer at once (tests do), which re-enters this class.
  lock.unlock();
  presenter(front);
  lock.lock();
}

}  // namespace services

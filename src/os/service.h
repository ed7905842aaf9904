#pragma once
// Process-wide services: one shared instance, created on first use (thread-safely) and never released. A service
// with a public constructor also lets its users (tests, tools, work of its own) make instances apart from it.
//
//   class AudioManager : public os::Service<AudioManager> {
//     friend os::Service<AudioManager>;
//     AudioManager();  // the private initializer
//   };
//   AudioManager::instance().playAudioEffect(...);

namespace os {

template <class T>
class Service {
 public:
  static T& instance() {
    // A function-local static is initialised exactly once even when threads race to it.
    static T* const unique = new T();
    return *unique;
  }

 protected:
  Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;
};

}  // namespace os

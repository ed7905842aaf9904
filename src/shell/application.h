#pragma once
// What the desktop shell tells the application: launch and the lifecycle events of a mobile app.
namespace shell {

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // Called once the window and GL context exist; returning false ends the process.
  virtual bool didFinishLaunching() = 0;
  virtual void willResignActive() {}
  virtual void didBecomeActive() {}
  virtual void didEnterBackground() {}
  virtual void willEnterForeground() {}
  virtual void willTerminate() {}
  virtual void didReceiveMemoryWarning() {}
  virtual void significantTimeChange() {}
};

}  // namespace shell

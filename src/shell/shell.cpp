#include "shell/shell.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <malloc.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "os/files.h"
#include "os/leak_checker.h"
#include "os/log.h"
#include "os/main_queue.h"
#include "os/paths.h"
#include "os/random.h"
#include "shell/device_framebuffer.h"
#include "shell/frame_pacer.h"
#include "shell/window_size.h"

namespace shell {

struct Shell::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  DeviceFramebuffer framebuffer;
  std::optional<FrameBox> windowFrameBox;  // set while a frame is drawn straight into the window
  os::DeviceProfile device;
  bool headless = false;

  std::function<void(double)> frameCallback;
  std::function<void(TouchPhase, const std::vector<Touch>&)> touchHandler;
  std::function<void(const TextInput&)> textInputHandler;
  bool frameLoopRunning = true;
  double frameInterval = 1.0 / 60.0;
  bool quit = false;
  int frames = 0;
  bool screenshotFailed = false;  // one could not be written

  // Lifecycle as the application sees it.
  bool active = false;
  bool background = false;

  // Touch bookkeeping: the mouse is touch 1; fingers get ids from 2 on.
  bool mouseDown = false;
  Touch mouseTouch;
  std::map<SDL_FingerID, Touch> fingers;
  int nextFingerId = 2;
  std::map<int, Touch> scriptedTouches;

  // Wall-clock watch for significant time changes (midnight, the clock being set).
  int lastDay = -1;
  double clockOffset = 0;
};

namespace {

constexpr Uint32 kNoWindowFlags = 0;

double wallMinusSteady() {
  using namespace std::chrono;
  const double wall = duration<double>(system_clock::now().time_since_epoch()).count();
  const double steady = duration<double>(steady_clock::now().time_since_epoch()).count();
  return wall - steady;
}

int localDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_yday;
}

// Whether SDL's video driver shows its windows to a person; its fallbacks only draw in memory.
bool drivesADisplay(const char* videoDriver) {
  return videoDriver && std::strcmp(videoDriver, "offscreen") != 0 && std::strcmp(videoDriver, "dummy") != 0;
}

// The context the window and the headless surface both ask for: OpenGL ES 2.0, no depth buffer.
void requestGLContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

Shell::Shell() : state_(std::make_unique<State>()) {}
Shell::~Shell() = default;

bool Shell::hasGLContext() const { return state_->context != nullptr; }

bool Shell::openHeadless(const os::DeviceProfile& device) {
  if (state_->context) return true;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  state_->headless = true;
  state_->device = device;
  os::setCurrentDevice(device);
  os::SystemLibraryAllocations systemLibraries;  // SDL's video, EGL and the GL driver keep what they allocate here
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    os::logf("#Error: no video for an OpenGL ES 2.0 context: %s", SDL_GetError());
    return false;
  }
  requestGLContextAttributes();
  state_->window = SDL_CreateWindow("Zorpa", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, device.widthPixels(),
                                    device.heightPixels(), SDL_WINDOW_OPENGL | kNoWindowFlags);
  if (state_->window) state_->context = SDL_GL_CreateContext(state_->window);
  if (!state_->context || SDL_GL_MakeCurrent(state_->window, state_->context) != 0 ||
      !state_->framebuffer.create(device.widthPixels(), device.heightPixels())) {
    os::logf("#Error: no OpenGL ES 2.0 context: %s", SDL_GetError());
    close();
    return false;
  }
  os::MainQueue::instance().adoptCurrentThreadAsMain();
  state_->framebuffer.bind();
  return true;
}

bool Shell::openWindow(const os::DeviceProfile& device) {
  State& s = *state_;
  s.device = device;
  os::setCurrentDevice(device);
  os::SystemLibraryAllocations systemLibraries;  // SDL's video, the window system and the GL driver keep theirs
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    os::logf("#Error: cannot open a window: %s", SDL_GetError());
    return false;
  }
  // With no display it can reach, SDL falls back to drawing off screen: the game would play where nobody sees it.
  if (!drivesADisplay(SDL_GetCurrentVideoDriver())) {
    const char* display = std::getenv("DISPLAY");
    os::logf("#Error: cannot open a window: no display could be reached (DISPLAY=%s)", display ? display : "unset");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  requestGLContextAttributes();
  // The window opens as large as the display comfortably allows; it stays resizable and letterboxed.
  SDL_Rect usable{0, 0, 1280, 800};
  SDL_GetDisplayUsableBounds(0, &usable);
  const WindowSize size = initialWindowSize(device.widthPoints, device.heightPoints, usable.w, usable.h);
  s.window = SDL_CreateWindow("Zorpa", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window) s.context = SDL_GL_CreateContext(s.window);
  // The frame of device pixels is made when a screenshot first needs it: a window's frames go straight to it.
  if (!s.context) {
    os::logf("#Error: no OpenGL ES 2.0 context: %s", SDL_GetError());
    close();
    return false;
  }
  SDL_GL_SetSwapInterval(1);
  // SDL turns text input on with the video; it stays off until a text field asks for the keyboard.
  SDL_StopTextInput();
  return true;
}

void Shell::close() {
  state_->framebuffer.destroy();
  if (state_->context) SDL_GL_DeleteContext(state_->context);
  if (state_->window) SDL_DestroyWindow(state_->window);
  state_->context = nullptr;
  state_->window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Shell::setFrameCallback(std::function<void(double)> callback) { state_->frameCallback = std::move(callback); }
void Shell::startFrameLoop() { state_->frameLoopRunning = true; }
void Shell::stopFrameLoop() { state_->frameLoopRunning = false; }
bool Shell::frameLoopRunning() const { return state_->frameLoopRunning; }
void Shell::setFrameInterval(double seconds) { state_->frameInterval = seconds; }
double Shell::frameInterval() const { return state_->frameInterval; }
void Shell::setTouchHandler(std::function<void(TouchPhase, const std::vector<Touch>&)> handler) {
  state_->touchHandler = std::move(handler);
}
void Shell::setTextInputHandler(std::function<void(const TextInput&)> handler) {
  state_->textInputHandler = std::move(handler);
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (state_->textInputHandler) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}
unsigned Shell::deviceFramebuffer() const { return state_->framebuffer.framebuffer(); }
std::optional<FrameBox> Shell::windowFrameBox() const { return state_->windowFrameBox; }
void Shell::requestQuit() { state_->quit = true; }
int Shell::framesRun() const { return state_->frames; }

std::vector<uint8_t> Shell::readDevicePixels(int& width, int& height) {
  width = state_->framebuffer.width();
  height = state_->framebuffer.height();
  if (!state_->context) return {};
  return state_->framebuffer.readPixels();
}

namespace {

// A screenshot is written beside its file and renamed over it, so it is whole or not there, and what is at the path
// is never opened: a FIFO there would wait for a reader. A FIFO, a device or a folder is refused, not replaced.
std::error_code writeScreenshot(const std::filesystem::path& file, std::string_view png) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return os::FileError::notARegularFile;
  if (error && error != std::errc::no_such_file_or_directory) return error;
  os::writeFileAtomically(file, png, error);
  return error;
}

}  // namespace

bool Shell::saveScreenshot(const std::filesystem::path& file) {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels = readDevicePixels(width, height);
  if (pixels.empty()) {
    os::logf("#Error: no frame to save as %s", file.c_str());
    return false;
  }
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::error_code error = std::make_error_code(std::errc::not_enough_memory);
  if (stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4))
    error = writeScreenshot(file, png);
  if (error) {
    os::logf("#Error: cannot write the screenshot %s: %s", file.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

namespace {

void deliver(Shell::State& s, TouchPhase phase, const Touch& touch) {
  if (s.touchHandler) s.touchHandler(phase, {touch});
}

// Window pixels (origin top-left) to device points through the letterbox.
bool windowToDevicePoints(Shell::State& s, float wx, float wy, float& x, float& y) {
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(s.window, &windowWidth, &windowHeight);
  int logicalWidth = 0, logicalHeight = 0;
  SDL_GetWindowSize(s.window, &logicalWidth, &logicalHeight);
  if (logicalWidth > 0 && logicalHeight > 0) {
    wx *= static_cast<float>(windowWidth) / logicalWidth;
    wy *= static_cast<float>(windowHeight) / logicalHeight;
  }
  const Letterbox box = letterboxFor(s.device.widthPixels(), s.device.heightPixels(), windowWidth, windowHeight);
  if (box.width <= 0) return false;
  x = (wx - box.x) / box.width * s.device.widthPoints;
  y = (wy - box.y) / box.height * s.device.heightPoints;
  return true;
}

void moveTouch(Touch& touch, float x, float y) {
  touch.previousX = touch.x;
  touch.previousY = touch.y;
  touch.x = x;
  touch.y = y;
}

void handlePointer(Shell::State& s, const SDL_Event& e) {
  float x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || !windowToDevicePoints(s, e.button.x, e.button.y, x, y)) return;
      s.mouseDown = true;
      s.mouseTouch = Touch{1, x, y, x, y};
      deliver(s, TouchPhase::Began, s.mouseTouch);
      return;
    case SDL_MOUSEMOTION:
      if (!s.mouseDown || !windowToDevicePoints(s, e.motion.x, e.motion.y, x, y)) return;
      moveTouch(s.mouseTouch, x, y);
      deliver(s, TouchPhase::Moved, s.mouseTouch);
      return;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !s.mouseDown) return;
      if (windowToDevicePoints(s, e.button.x, e.button.y, x, y)) moveTouch(s.mouseTouch, x, y);
      s.mouseDown = false;
      deliver(s, TouchPhase::Ended, s.mouseTouch);
      return;
    default:
      break;
  }
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(s.window, &windowWidth, &windowHeight);
  const float wx = e.tfinger.x * windowWidth, wy = e.tfinger.y * windowHeight;
  if (!windowToDevicePoints(s, wx, wy, x, y)) return;
  if (e.type == SDL_FINGERDOWN) {
    Touch touch{s.nextFingerId++, x, y, x, y};
    s.fingers[e.tfinger.fingerId] = touch;
    deliver(s, TouchPhase::Began, touch);
    return;
  }
  auto it = s.fingers.find(e.tfinger.fingerId);
  if (it == s.fingers.end()) return;
  moveTouch(it->second, x, y);
  if (e.type == SDL_FINGERMOTION) {
    deliver(s, TouchPhase::Moved, it->second);
  } else {
    Touch ended = it->second;
    s.fingers.erase(it);
    deliver(s, TouchPhase::Ended, ended);
  }
}

void handleTyping(Shell::State& s, const SDL_Event& e) {
  if (!s.textInputHandler) return;
  if (e.type == SDL_TEXTINPUT) {
    s.textInputHandler({TextInput::Kind::Text, e.text.text});
    return;
  }
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE:
      s.textInputHandler({TextInput::Kind::Backspace, {}});
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      s.textInputHandler({TextInput::Kind::Return, {}});
      break;
    default:
      break;
  }
}

void cancelAllTouches(Shell::State& s) {
  if (s.mouseDown) {
    s.mouseDown = false;
    deliver(s, TouchPhase::Cancelled, s.mouseTouch);
  }
  for (auto& [id, touch] : s.fingers) deliver(s, TouchPhase::Cancelled, touch);
  s.fingers.clear();
}

void resignActive(Shell::State& s, ApplicationDelegate& delegate) {
  if (!s.active) return;
  s.active = false;
  cancelAllTouches(s);
  delegate.willResignActive();
}

void becomeActive(Shell::State& s, ApplicationDelegate& delegate) {
  if (s.active || s.background) return;
  s.active = true;
  delegate.didBecomeActive();
}

void handleWindowEvent(Shell::State& s, const SDL_WindowEvent& e, ApplicationDelegate& delegate) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      resignActive(s, delegate);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      becomeActive(s, delegate);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      resignActive(s, delegate);
      if (!s.background) {
        s.background = true;
        delegate.didEnterBackground();
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      if (s.background) {
        s.background = false;
        delegate.willEnterForeground();
        becomeActive(s, delegate);
      }
      break;
    default:
      break;
  }
}

void playScriptedTouches(Shell::State& s, const std::vector<ScriptedTouch>& script, int frame) {
  for (const ScriptedTouch& step : script) {
    if (step.frame != frame) continue;
    Touch& touch = s.scriptedTouches[step.id];
    if (step.phase == TouchPhase::Began) touch = Touch{step.id, step.x, step.y, step.x, step.y};
    else moveTouch(touch, step.x, step.y);
    deliver(s, step.phase, touch);
    if (step.phase == TouchPhase::Ended || step.phase == TouchPhase::Cancelled) s.scriptedTouches.erase(step.id);
  }
}

// Takes every waiting event: quitting, the window's lifecycle, and touches and typing while active.
void pumpEvents(Shell::State& s, ApplicationDelegate& delegate) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        s.quit = true;
        break;
      case SDL_WINDOWEVENT:
        handleWindowEvent(s, event.window, delegate);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        if (s.active) handlePointer(s, event);
        break;
      case SDL_TEXTINPUT:
      case SDL_KEYDOWN:
        if (s.active) handleTyping(s, event);
        break;
      default:
        break;
    }
  }
}

// Settings of the process made before anything else runs: the allocator, the folders, the random source, the main
// thread, and how SDL reports pointers.
void prepareProcess(const ShellOptions& options) {
  // Textures and sounds are decoded into buffers of megabytes that come and go while loading and with each screen.
  // A fixed threshold keeps every such buffer in a mapping of its own, given back to the system when freed;
  // glibc's default raises the threshold after the first such free, and later buffers then leave holes in the
  // heaps that stay resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Without a GPU the GL driver frees its frame's binning blocks (about a megabyte) once the frame is drawn and
  // makes them again for the next. With glibc's default of giving the heap's top back from 128 KB free, every
  // frame paid a dozen shrinks of the heap, each a TLB flush on every core, and the page faults of growing it
  // again. Up to 2 MB free at the top now stays for the next frame.
  mallopt(M_TRIM_THRESHOLD, 2 << 20);
  if (options.dataDir) os::Paths::setDataDir(*options.dataDir);
  if (options.bundleDir) os::Paths::setBundleDir(*options.bundleDir);
  if (options.seed) os::Random::instance().seed(*options.seed);
  os::MainQueue::instance().adoptCurrentThreadAsMain();
  // Touches come from our own mapping of both mouse and touch; SDL must not synthesise one from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

// A window's frame is drawn straight into its back buffer, in the letterbox at the window's own pixel size: no
// frame of device pixels to fill and then copy. The bars are cleared here; the renderer clears the letterbox.
void beginWindowFrame(Shell::State& s) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(s.window, &width, &height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  const Letterbox box = letterboxFor(s.device.widthPixels(), s.device.heightPixels(), width, height);
  s.windowFrameBox = FrameBox{box.x, height - box.y - box.height, box.width, box.height};
}

// Headless frames and those saved as screenshots are drawn in device pixels; the others straight into the window.
bool drawsIntoWindow(const ShellOptions& options, int frame) {
  return !options.headless &&
         std::ranges::none_of(options.screenshots, [frame](const Screenshot& shot) { return shot.frame == frame; });
}

void beginFrame(Shell::State& s, bool intoWindow) {
  if (!intoWindow && !s.framebuffer.framebuffer() &&
      !s.framebuffer.create(s.device.widthPixels(), s.device.heightPixels()))
    intoWindow = true;  // the reason is logged; the frame still shows
  if (intoWindow) {
    beginWindowFrame(s);
  } else {
    s.windowFrameBox.reset();
    s.framebuffer.bind();
  }
}

void present(Shell::State& s, bool headless, bool intoWindow) {
  if (headless) {
    // What the swap does for a window: hand the frame to the GL. Without it llvmpipe would go on queueing frame
    // after frame into ever larger batches of work (well over 100 MB before it rasterises one).
    glFlush();
    return;
  }
  if (!intoWindow) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(s.window, &width, &height);
    s.framebuffer.presentInto(width, height);
  }
  SDL_GL_SwapWindow(s.window);
}

void watchTheClock(Shell::State& s, ApplicationDelegate& delegate) {
  const int day = localDay();
  const double offset = wallMinusSteady();
  const bool changed = (s.lastDay >= 0 && day != s.lastDay) || (s.lastDay >= 0 && std::abs(offset - s.clockOffset) > 2);
  s.lastDay = day;
  s.clockOffset = offset;
  if (changed) delegate.significantTimeChange();
}

// Those of the screenshots whose frame never came (the run ended before it), each in one line.
bool reportScreenshotsNeverTaken(const std::vector<Screenshot>& screenshots, int framesDrawn) {
  bool missed = false;
  for (const Screenshot& shot : screenshots) {
    if (shot.frame < framesDrawn) continue;
    os::logf("#Error: the screenshot %s of frame %d was not taken: the run ended after %d frames", shot.file.c_str(),
             shot.frame, framesDrawn);
    missed = true;
  }
  return missed;
}

}  // namespace

void Shell::drawFrame(const ShellOptions& options, double step) {
  State& s = *state_;
  playScriptedTouches(s, options.touchScript, s.frames);
  const bool intoWindow = drawsIntoWindow(options, s.frames);
  beginFrame(s, intoWindow);
  if (s.frameLoopRunning && s.frameCallback) s.frameCallback(step);
  for (const Screenshot& shot : options.screenshots)
    if (shot.frame == s.frames && !saveScreenshot(shot.file)) s.screenshotFailed = true;
  present(s, options.headless, intoWindow);
  ++s.frames;
  if (options.frames && s.frames >= *options.frames) s.quit = true;
}

int Shell::run(const ShellOptions& options, ApplicationDelegate& delegate) {
  State& s = *state_;
  prepareProcess(options);
  if (!(options.headless ? openHeadless(options.device) : openWindow(options.device))) return 1;

  if (!delegate.didFinishLaunching()) {
    close();
    return 1;
  }
  becomeActive(s, delegate);

  FramePacer pacer(options);
  while (!s.quit) {
    pumpEvents(s, delegate);
    if (s.quit) break;
    // A replay's time is its frame count, never the wall clock's.
    if (!options.fixedDt) watchTheClock(s, delegate);
    if (const std::optional<double> step = pacer.nextStep(s.frameLoopRunning, s.frameInterval)) {
      drawFrame(options, *step);
    }
  }

  resignActive(s, delegate);
  delegate.willTerminate();
  close();
  // A run asked for its screenshots: one that is missing fails it, whatever else went well.
  const bool missed = reportScreenshotsNeverTaken(options.screenshots, s.frames);
  return missed || s.screenshotFailed ? 1 : 0;
}

}  // namespace shell

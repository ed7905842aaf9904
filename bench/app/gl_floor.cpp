// The floor the game's frames and launch are measured against: the least a program on the same surface can do,
// one full-window textured quad drawn blended each frame. It opens its surface as the game does (SDL's GLES2
// context on a window of the game's first size, or headless on the offscreen driver at the device's pixel size,
// finishing each frame with a flush), paces its frames at 60 per second on a window as the game does, and prints
//   first frame presented after <ms> ms            (from the process's start, once the first frame was handed over)
//   cpu per frame <ms> ms over <n> frames           (all threads, after a few frames to settle)
//
//   build/release/bench/app/gl_floor [--headless] [--frames N]
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell/window_size.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDeviceWidth = 640, kDeviceHeight = 1136;  // the default device, 320 x 568 points at 2 pixels each
constexpr int kSettleFrames = 10;

double cpuMilliseconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// One quad over the whole viewport, sampling a texture of the device's size, blended as the game's sprites are.
void prepareQuad() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER,
                                  "attribute vec2 p; varying vec2 uv;"
                                  "void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }"));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER,
                                  "precision mediump float; varying vec2 uv; uniform sampler2D t;"
                                  "void main() { gl_FragColor = texture2D(t, uv); }"));
  glBindAttribLocation(program, 0, "p");
  glLinkProgram(program);
  glUseProgram(program);
  std::vector<uint8_t> pixels(size_t(kDeviceWidth) * kDeviceHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 % 251);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDeviceWidth, kDeviceHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

int main(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  bool headless = false;
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless")) headless = true;
    else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
  }
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "no video: %s\n", SDL_GetError()), 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  int width = kDeviceWidth, height = kDeviceHeight;
  if (!headless) {
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const shell::WindowSize size = shell::initialWindowSize(kDeviceWidth / 2, kDeviceHeight / 2, usable.w, usable.h);
    width = size.width, height = size.height;
  }
  const Uint32 flags = SDL_WINDOW_OPENGL | (headless ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return std::fprintf(stderr, "no GLES2 context: %s\n", SDL_GetError()), 1;
  if (!headless) SDL_GL_SetSwapInterval(1);
  SDL_GL_GetDrawableSize(window, &width, &height);
  glViewport(0, 0, width, height);
  prepareQuad();

  const double interval = 1.0 / 60;
  Clock::time_point last = Clock::now();
  double cpuAtSettle = 0;
  for (int frame = 0; frame < frames;) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    const Clock::time_point now = Clock::now();
    if (!headless && frame > 0 && std::chrono::duration<double>(now - last).count() < interval * 0.9) {
      SDL_Delay(1);
      continue;
    }
    last = now;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (headless) glFlush();
    else SDL_GL_SwapWindow(window);
    if (frame == 0) {
      if (headless) glFinish();
      std::printf("first frame presented after %.1f ms\n",
                  std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      std::fflush(stdout);
    }
    if (++frame == kSettleFrames) cpuAtSettle = cpuMilliseconds();
  }
  glFinish();
  if (frames > kSettleFrames) {
    std::printf("cpu per frame %.3f ms over %d frames\n", (cpuMilliseconds() - cpuAtSettle) / (frames - kSettleFrames),
                frames - kSettleFrames);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

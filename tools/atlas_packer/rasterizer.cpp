/*
 * Turns SVG files into Images by running rsvg-convert and decoding the PNG it prints. capture
 * spawns a program with its stdout on a pipe, collects the output until end of file, then reaps
 * the child. rasterizeSvg builds the command line and decodes the bytes to four channels.
 * rasterizeAll spreads the files over worker threads and returns the images in input order, or
 * nothing if any file failed.
 */
#include "rasterizer.h"

#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

extern char** environ;

namespace atlas {
namespace {

// Runs `argv` with stdout into a pipe and returns everything it printed; nullopt when it could not start or
// exited with a failure.
std::optional<std::vector<unsigned char>> capture(const std::vector<std::string>& argv, std::string& error) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) {
    error = "cannot create a pipe";
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, the pipe's write end becomes stdout and both original descriptors close, so only
  // stdout holds the pipe.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    error = "cannot run " + argv[0];
    return std::nullopt;
  }
  // Because the parent closed its write end, read returns 0 once the child exits; an interrupted
  // read is retried and any other error stops reading.
  std::vector<unsigned char> out;
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.insert(out.end(), buffer, buffer + n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // argv.back() is the last argument, the SVG path in rasterizeSvg's command.
    error = argv[0] + " failed on " + argv.back();
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<Image> rasterizeSvg(const std::filesystem::path& svg, int zoom, std::string& error) {
  auto png = capture({"rsvg-convert", "--zoom", std::to_string(zoom), "--format", "png", svg.string()}, error);
  if (!png) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  // The last argument asks stb_image for four channels whatever the PNG holds, so the buffer has w
  // * h * 4 bytes.
  stbi_uc* data = stbi_load_from_memory(png->data(), static_cast<int>(png->size()), &w, &h, &channels, 4);
  if (!data) {
    error = "cannot decode the PNG rasterized from " + svg.string();
    return std::nullopt;
  }
  Image image(w, h);
  std::copy(data, data + image.pixels.size(), image.pixels.begin());
  stbi_image_free(data);
  return image;
}

std::optional<std::vector<Image>> rasterizeAll(const std::vector<std::filesystem::path>& svgs, int zoom, int jobs,
                                               std::string& error) {
  std::vector<std::optional<Image>> results(svgs.size());
  std::atomic<std::size_t> next{0};
  std::mutex errorMutex;
  auto work = [&] {
    // Each worker claims the next unclaimed index, and every index goes to exactly one worker, so
    // results needs no lock; only the shared error does.
    for (std::size_t i = next++; i < svgs.size(); i = next++) {
      std::string oneError;
      results[i] = rasterizeSvg(svgs[i], zoom, oneError);
      if (!results[i]) {
        std::lock_guard lock(errorMutex);
        // Only the first failure to take the lock is kept, which need not be the lowest index.
        if (error.empty()) error = oneError;
      }
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < std::max(1, jobs); ++j) workers.emplace_back(work);
  for (auto& worker : workers) worker.join();
  std::vector<Image> images;
  for (auto& result : results) {
    if (!result) return std::nullopt;
    images.push_back(std::move(*result));
  }
  return images;
}

}  // namespace atlas

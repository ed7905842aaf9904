/*
 * Runs a child in one of two ways. runChild spawns a program directly, sends standard output and
 * error to one file, and reaps it with wait4 to get its status and peak resident size. It then
 * reads the file back. runCommand runs a shell command through popen and collects its standard
 * output from the pipe.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "os/files.h"

extern char** environ;

namespace testing_support {

ChildEnd runChild(const std::string& program, std::vector<std::string> arguments,
                  const std::filesystem::path& outputFile) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  // The pointers stay valid because the arguments vector is owned by this call and outlives the
  // spawn.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The open is listed first, so standard error duplicates the already redirected standard output.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  ChildEnd end;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the spawn fails, started stays false and status stays -1.
  if (spawned != 0) return end;
  struct rusage usage {};
  end.started = ::wait4(pid, &end.status, 0, &usage) == pid;
  end.peakKilobytes = usage.ru_maxrss;
  end.output = os::readFile(outputFile).value_or("");
  return end;
}

ChildEnd runCommand(const std::string& command) {
  ChildEnd end;
  FILE* output = ::popen(command.c_str(), "r");
  if (output == nullptr) return end;
  end.started = true;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, output)) > 0;) end.output.append(buffer, n);
  end.status = ::pclose(output);
  return end;
}

}  // namespace testing_support

#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace diag::test {

struct Command_result {
  int exit_code;
  std::string output;  // standard output only
};

// Runs a shell command and collects its standard output and exit code.
inline Command_result run_command(const std::string& command) {
  Command_result result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string host_command(const std::string& arguments) {
  return std::string("'") + DIAG_HOST_PATH + "' " + arguments + " 2>/dev/null";
}

struct Program_result {
  int exit_code{-1};      // -1 unless the program exited by itself
  int signal{0};          // the signal that ended it, 0 when none did
  bool timed_out{false};  // killed after the time limit
  std::string output;
  std::string errors;
};

// Runs a program with exactly these arguments (no shell, so an argument may be
// empty or up to the kernel's size for one argument) and collects its standard
// output and standard error; standard input is empty. A program still running
// after `limit` is killed, so a hang fails instead of blocking the test.
inline Program_result run_program(const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  Program_result result;
  int out[2];
  int err[2];
  if (arguments.empty() || pipe2(out, O_CLOEXEC) != 0) {
    return result;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  // posix_spawn takes the arguments as writable texts: copies of them.
  std::vector<std::string> texts(arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(texts.size() + 1);
  for (auto& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned == 0) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.output, &result.errors};
    int open_pipes = 2;
    while (open_pipes > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 && !result.timed_out) {
        kill(pid, SIGKILL);
        result.timed_out = true;
      }
      if (poll(fds, 2, result.timed_out ? 1000 : static_cast<int>(left.count())) < 0) {
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) {
          continue;
        }
        char buffer[65536];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          sinks[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          fds[i].fd = -1;
          --open_pipes;
        }
      }
    }
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
  }
  close(out[0]);
  close(err[0]);
  return result;
}

}  // namespace diag::test

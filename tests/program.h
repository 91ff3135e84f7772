// Runs a program to its end without a terminal: arguments, a working directory, standard input
// from a file (or /dev/null), standard output and standard error collected apart, and a time
// limit after which it is killed (so a test of "never blocks" fails instead of hanging).
//
//   auto r = run_program({TRAXELON_BINARY, "--version"});
//   EXPECT_EQ(r.status, 0);
//   EXPECT_EQ(r.out, "traxelon 1.0\n");
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace traxelon::testing {

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // that signal
  bool timed_out = false;
  std::string out, err;  // standard output and standard error
};

struct ProgramOptions {
  std::string cwd{};                     // empty: the current directory
  std::string stdin_path = "/dev/null";  // where standard input comes from
  std::chrono::milliseconds limit{20000};
  std::vector<std::string> env{};  // NAME=VALUE, in the program's environment beside this one's
};

inline ProgramRun run_program(const std::vector<std::string>& args,
                              const ProgramOptions& options = {}) {
  ProgramRun run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, options.stdin_path.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& setting : options.env) envp.push_back(const_cast<char*>(setting.c_str()));
  for (char** e = environ; *e; ++e) {
    const std::string_view name(*e, std::string_view(*e).find('='));
    bool replaced = false;
    for (const std::string& setting : options.env)
      replaced |= setting.compare(0, setting.find('='), name) == 0;
    if (!replaced) envp.push_back(*e);
  }
  envp.push_back(nullptr);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (spawned != 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }

  const auto deadline = std::chrono::steady_clock::now() + options.limit;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(child, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& fd : fds)
    if (fd.fd >= 0) close(fd.fd);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

// The built traxelon with `args`.
inline ProgramRun run_traxelon(std::vector<std::string> args, const ProgramOptions& options = {}) {
  args.insert(args.begin(), TRAXELON_BINARY);
  return run_program(args, options);
}

}  // namespace traxelon::testing

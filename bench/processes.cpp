// Whole commands timed from the start of their process to its exit, standard output and
// standard error to /dev/null: the commands (apart by "::") take turns, each run RUNS times a
// round, for ROUNDS rounds; printed for each is the median of its rounds' medians and their range,
// in ms.
//
//   traxelon_bench_processes ROUNDS RUNS LABEL COMMAND ARGS... [:: LABEL COMMAND ARGS...]...
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Command {
  std::string label;
  std::vector<char*> argv;
  std::vector<double> medians;  // ms, one a round
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One run: from the spawn to the end of the wait, in ms; a failure to start is fatal.
double run_once(const Command& c, const posix_spawn_file_actions_t& actions) {
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawnp(&pid, c.argv[0], &actions, nullptr, c.argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", c.argv[0]);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ROUNDS RUNS LABEL COMMAND ARGS... [:: LABEL COMMAND...]\n",
                 argv[0]);
    return 2;
  }
  const int rounds = std::atoi(argv[1]), runs = std::atoi(argv[2]);
  std::vector<Command> commands(1);
  for (int i = 3; i < argc; ++i) {
    if (std::string(argv[i]) == "::") {
      commands.emplace_back();
    } else if (commands.back().label.empty()) {
      commands.back().label = argv[i];
    } else {
      commands.back().argv.push_back(argv[i]);
    }
  }
  for (Command& c : commands) c.argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (int round = 0; round < rounds; ++round) {
    for (Command& c : commands) {
      std::vector<double> times;
      for (int i = 0; i < runs; ++i) times.push_back(run_once(c, actions));
      c.medians.push_back(median(times));
    }
  }
  for (const Command& c : commands) {
    const auto [low, high] = std::minmax_element(c.medians.begin(), c.medians.end());
    std::printf("%-48s %8.3f ms (%.3f..%.3f)\n", c.label.c_str(), median(c.medians), *low, *high);
  }
}

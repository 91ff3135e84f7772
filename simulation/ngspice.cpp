#include "simulation/ngspice.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <ngspice/sharedspice.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "circuit/ascii.h"

// ngspice does not free all it takes for a circuit it rejects or an analysis halted in its course;
// the sanitized builds leave its leaks to it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libngspice.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace traxelon::simulation {

struct NgspiceLibrary {
  void* handle = nullptr;
  decltype(&ngSpice_Init) init = nullptr;
  decltype(&ngSpice_Circ) circ = nullptr;
  decltype(&ngSpice_Command) command = nullptr;
  decltype(&ngGet_Vec_Info) vec_info = nullptr;
  decltype(&ngSpice_CurPlot) cur_plot = nullptr;
  decltype(&ngSpice_AllVecs) all_vecs = nullptr;

  std::mutex run_mutex;  // one run at a time
  std::string broken;    // why nothing more can run; under run_mutex

  // Written from ngspice's threads, under `mutex`.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<PrintedLine> printed;
  bool running = false;  // set before a background command, cleared when its thread ends
  std::string exited;    // why ngspice asked to be detached

  void say(const char* command) {
    std::string copy(command);
    this->command(copy.data());
  }
};

namespace {

// ngspice sets a handler of its own for SIGINT while it works on a command; the program's own
// is put back after every call.
class SigintKept {
 public:
  SigintKept() { sigaction(SIGINT, nullptr, &kept_); }
  ~SigintKept() { sigaction(SIGINT, &kept_, nullptr); }
  SigintKept(const SigintKept&) = delete;
  SigintKept& operator=(const SigintKept&) = delete;

 private:
  struct sigaction kept_ {};
};

NgspiceLibrary& library(void* self) {
  return *static_cast<NgspiceLibrary*>(self);
}

// Each line ngspice prints comes as "stdout TEXT" or "stderr TEXT".
int on_print(char* text, int, void* self) {
  NgspiceLibrary& lib = library(self);
  std::string_view line(text ? text : "");
  PrintedLine printed;
  if (line.substr(0, 7) == "stderr ") {
    printed.error = true;
    line.remove_prefix(7);
  } else if (line.substr(0, 7) == "stdout ") {
    line.remove_prefix(7);
  }
  printed.text = line;
  std::lock_guard lock(lib.mutex);
  lib.printed.push_back(std::move(printed));
  return 0;
}

int on_status(char*, int, void*) {
  return 0;
}

int on_exit(int status, NG_BOOL, NG_BOOL, int, void* self) {
  NgspiceLibrary& lib = library(self);
  std::lock_guard lock(lib.mutex);
  lib.exited = "ngspice ended itself (status " + std::to_string(status) + ")";
  lib.changed.notify_all();
  return 0;
}

int on_thread(NG_BOOL ended, int, void* self) {
  NgspiceLibrary& lib = library(self);
  if (!ended) return 0;
  std::lock_guard lock(lib.mutex);
  lib.running = false;
  lib.changed.notify_all();
  return 0;
}

template <typename F>
bool bind(void* handle, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(handle, name));
  return function != nullptr;
}

// Starts ngspice with the current directory set to the root one, and comes back. A current
// directory that cannot be searched is left as it is: ngspice cannot read a file in it either.
bool init_in_root(NgspiceLibrary& lib, std::string& problem) {
  const auto init = [&] {
    return lib.init(on_print, on_status, on_exit, nullptr, nullptr, on_thread, &lib);
  };
  int status = 0;
  if (access(".", X_OK) != 0) {
    status = init();
  } else {
    const int here = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (here < 0 || chdir("/") != 0) {
      if (here >= 0) close(here);
      problem = "cannot start ngspice outside the current directory";
      return false;
    }
    status = init();
    const bool back = fchdir(here) == 0;
    close(here);
    // The program reads and writes in its current directory: it must not go on in another.
    if (!back) std::abort();
  }
  if (status != 0) {
    problem = "ngspice did not start (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

NgspiceLibrary* start(std::string& problem, std::string& brief) {
  const char* setting = std::getenv(kLibraryVariable);
  const std::string name = setting && *setting ? setting : kLibraryName;
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    problem = "ngspice's library " + name + " cannot be loaded (" +
              std::string(why ? why : "unknown error") + "); it comes with the package " +
              kLibraryPackage;
    brief = std::string("ngspice's library cannot be loaded: install ") + kLibraryPackage;
    return nullptr;
  }
  auto* lib = new NgspiceLibrary;  // for the whole process: ngspice cannot be started twice
  lib->handle = handle;
  if (!bind(handle, "ngSpice_Init", lib->init) || !bind(handle, "ngSpice_Circ", lib->circ) ||
      !bind(handle, "ngSpice_Command", lib->command) ||
      !bind(handle, "ngGet_Vec_Info", lib->vec_info) ||
      !bind(handle, "ngSpice_CurPlot", lib->cur_plot) ||
      !bind(handle, "ngSpice_AllVecs", lib->all_vecs)) {
    problem = name + " is not ngspice's shared library: it lacks its functions";
    delete lib;
    dlclose(handle);
    return nullptr;
  }
  SigintKept kept;
  if (!init_in_root(*lib, problem)) return nullptr;  // half started: kept, never used
  lib->printed.clear();                              // the banner
  return lib;
}

bool same_folded(std::string_view a, std::string_view b) {
  return circuit::folded(a) == circuit::folded(b);
}

// The current plot, when it is a new one of the analysis `kind` ("op", "ac", "tran").
std::optional<Plot> read_plot(NgspiceLibrary& lib, std::string_view kind) {
  const char* current = lib.cur_plot();
  if (!current) return std::nullopt;
  Plot plot;
  plot.name = current;
  const std::string_view type = std::string_view(plot.name).substr(0, kind.size());
  if (!same_folded(type, kind) ||
      plot.name.find_first_not_of("0123456789", kind.size()) != std::string::npos)
    return std::nullopt;
  char** names = lib.all_vecs(plot.name.data());
  for (; names && *names; ++names) {
    const std::string name = *names;
    // Named with its plot: a net called "const.pi" is not the constant pi.
    std::string qualified = plot.name + "." + name;
    const pvector_info info = lib.vec_info(qualified.data());
    if (!info || !info->v_name || !same_folded(info->v_name, name) || info->v_length < 0) continue;
    Vector vector;
    vector.name = name;
    const size_t length = static_cast<size_t>(info->v_length);
    if (info->v_compdata) {
      for (size_t i = 0; i < length; ++i) {
        vector.real.push_back(info->v_compdata[i].cx_real);
        vector.imag.push_back(info->v_compdata[i].cx_imag);
      }
    } else if (info->v_realdata) {
      vector.real.assign(info->v_realdata, info->v_realdata + length);
    }
    plot.vectors.push_back(std::move(vector));
  }
  return plot;
}

}  // namespace

const Vector* Plot::find(std::string_view name) const {
  for (const Vector& v : vectors)
    if (same_folded(v.name, name)) return &v;
  return nullptr;
}

Engine* Engine::get(std::string& problem, std::string* brief) {
  static std::mutex mutex;
  static bool tried = false;
  static Engine* engine = nullptr;
  static std::string why, in_short;
  std::lock_guard lock(mutex);
  if (!tried) {
    tried = true;
    if (NgspiceLibrary* lib = start(why, in_short)) engine = new Engine(*lib);
    if (in_short.empty()) in_short = why;
  }
  problem = why;
  if (brief) *brief = in_short;
  return engine;
}

EngineRun Engine::run(const std::vector<std::string>& circuit, const std::string& analysis,
                      std::chrono::milliseconds limit) {
  std::lock_guard run_lock(lib_.run_mutex);
  EngineRun out;
  if (!lib_.broken.empty()) {
    out.broken = lib_.broken;
    return out;
  }
  SigintKept kept;
  {
    std::lock_guard lock(lib_.mutex);
    lib_.printed.clear();
  }
  std::vector<std::string> copy = circuit;
  std::vector<char*> lines;
  for (std::string& line : copy) lines.push_back(line.data());
  lines.push_back(nullptr);
  lib_.circ(lines.data());

  {
    std::lock_guard lock(lib_.mutex);
    lib_.running = true;
  }
  lib_.say(("bg_" + analysis).c_str());
  bool finished = false;
  {
    std::unique_lock lock(lib_.mutex);
    finished =
        lib_.changed.wait_for(lock, limit, [&] { return !lib_.running || !lib_.exited.empty(); });
  }
  if (!finished) {
    out.timed_out = true;
    lib_.say("bg_halt");
    std::unique_lock lock(lib_.mutex);
    if (!lib_.changed.wait_for(lock, std::chrono::seconds(5), [&] { return !lib_.running; }))
      lib_.broken = "ngspice did not stop its analysis";
  }
  {
    std::lock_guard lock(lib_.mutex);
    out.printed = lib_.printed;
    if (!lib_.exited.empty()) lib_.broken = lib_.exited;
  }
  if (lib_.broken.empty()) {
    if (finished) out.plot = read_plot(lib_, analysis.substr(0, analysis.find(' ')));
    // Nothing of this run stays for the next: its circuit and its results go.
    lib_.say("remcirc");
    lib_.say("destroy all");
  }
  out.broken = lib_.broken;
  return out;
}

}  // namespace traxelon::simulation

// Start-up time: the program from its start to its first window (the console window) painted,
// against a minimal Qt Widgets program to its empty main window, both started the same way.
//
//   startup_bench [STATE_DIR]
//
// Needs no server (STATE_DIR is accepted and not used). Each start is a new process under the
// offscreen platform with a scratch home, settings and temporary folder; a generic toolkit
// plugin loaded into it (startupprobe) reports when the first window has been painted and
// ends the event loop. The time runs from just before the process is spawned to that report.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char **environ;

namespace {

const char *const Program = CLIENT_PROGRAM;
const char *const MinimalWindow = MINIMAL_WINDOW_PROGRAM;
const char *const ProbeFolder = STARTUP_PROBE_FOLDER;
const double Target = 2.5;

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Start {
  bool ok = false;
  double milliseconds = 0;
  std::string window;
  std::string failure;
};

// A scratch folder with the home, settings, runtime and temporary folders of one start.
class Scratch {
public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
      return;
    m_path = pattern;
    std::error_code ignored;
    for (const char *sub : {"/home", "/home/.config", "/runtime", "/tmp"}) {
      std::filesystem::create_directories(m_path + sub, ignored);
      std::filesystem::permissions(m_path + sub, std::filesystem::perms::owner_all, ignored);
    }
  }
  ~Scratch() {
    std::error_code ignored;
    if (!m_path.empty())
      std::filesystem::remove_all(m_path, ignored);
  }
  const std::string &path() const { return m_path; }

private:
  std::string m_path;
};

// The environment of a start: this process's own, with the platform, the probe and the
// scratch folders set.
std::vector<std::string> startEnvironment(const Scratch &scratch) {
  const char *replaced[] = {
      "QT_QPA_PLATFORM=", "QT_PLUGIN_PATH=", "QT_QPA_GENERIC_PLUGINS=", "HOME=", "XDG_CONFIG_HOME=",
      "XDG_RUNTIME_DIR=", "TMPDIR=",         "QT_LOGGING_RULES="};
  std::vector<std::string> environment;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const bool kept = std::none_of(std::begin(replaced), std::end(replaced),
                                   [&text](const char *prefix) { return text.rfind(prefix, 0) == 0; });
    if (kept)
      environment.push_back(text);
  }
  environment.push_back("QT_QPA_PLATFORM=offscreen");
  environment.push_back(std::string("QT_PLUGIN_PATH=") + ProbeFolder);
  environment.push_back("QT_QPA_GENERIC_PLUGINS=startupprobe");
  environment.push_back("HOME=" + scratch.path() + "/home");
  environment.push_back("XDG_CONFIG_HOME=" + scratch.path() + "/home/.config");
  environment.push_back("XDG_RUNTIME_DIR=" + scratch.path() + "/runtime");
  environment.push_back("TMPDIR=" + scratch.path() + "/tmp");
  environment.push_back("QT_LOGGING_RULES=*.debug=false");
  return environment;
}

// Starts the program, waits for the probe's line (at most 60 s) and for the program to end.
Start timeStart(const char *program) {
  Start start;
  Scratch scratch;
  const std::vector<std::string> environment = startEnvironment(scratch);
  std::vector<char *> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string &entry : environment)
    envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    start.failure = "no pipe";
    return start;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char *argv[] = {const_cast<char *>(program), nullptr};

  const long long begin = monotonicNanoseconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    start.failure = std::string("cannot start: ") + std::strerror(spawned);
    return start;
  }

  std::string output;
  const long long deadline = begin + 60LL * 1000000000LL;
  while (output.find('\n') == std::string::npos) {
    const long long left = (deadline - monotonicNanoseconds()) / 1000000;
    pollfd readable{pipeEnds[0], POLLIN, 0};
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0)
      break;
    char buffer[256];
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0)
      break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);

  long long shown = 0;
  char window[128] = {};
  const std::size_t at = output.find("startup-probe ");
  if (at != std::string::npos && std::sscanf(output.c_str() + at, "startup-probe %lld %127s", &shown, window) == 2) {
    start.ok = true;
    start.milliseconds = double(shown - begin) / 1e6;
    start.window = window;
  } else {
    start.failure = "no window reported";
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return start;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const int warmUps = 3;
  const int runs = 21;
  std::vector<double> programTimes, floorTimes;
  std::string programWindow, floorWindow;
  for (int i = 0; i < warmUps + runs; ++i) {
    // Interleaved, so that both see the same machine.
    const Start program = timeStart(Program);
    const Start floor = timeStart(MinimalWindow);
    for (const Start *start : {&program, &floor}) {
      if (!start->ok) {
        std::printf("startup_bench: %s: %s\n", start == &program ? Program : MinimalWindow, start->failure.c_str());
        return 1;
      }
    }
    programWindow = program.window;
    floorWindow = floor.window;
    if (i >= warmUps) {
      programTimes.push_back(program.milliseconds);
      floorTimes.push_back(floor.milliseconds);
    }
  }

  const double programMedian = median(programTimes);
  const double floorMedian = median(floorTimes);
  const double ratio = programMedian / floorMedian;
  std::printf("Start-up to the first window painted (offscreen platform; median of %d starts each, interleaved, "
              "after %d warm-ups)\n",
              runs, warmUps);
  std::printf("%-44s %10s %10s %10s %7s\n", "measure", "time (ms)", "best (ms)", "floor (ms)", "ratio");
  std::printf("%-44s %10.1f %10.1f %10.1f %7.2f\n", ("program to " + programWindow).c_str(), programMedian,
              *std::min_element(programTimes.begin(), programTimes.end()), floorMedian, ratio);
  std::printf("%-44s %10.1f %10.1f\n", ("floor: minimal program to " + floorWindow).c_str(), floorMedian,
              *std::min_element(floorTimes.begin(), floorTimes.end()));
  std::printf("target: ratio <= %.1f: %s\n", Target, ratio <= Target ? "met" : "NOT met");
  if (programWindow != "ConsoleView")
    std::printf("the program's first window was %s, not the console window\n", programWindow.c_str());
  return 0;
}

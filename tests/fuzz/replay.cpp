// Runs the fuzz function over every file of the given folders or files, as a regression
// test of the committed corpus and of any crash or slow input added to it.
//
//   fuzz_<name>_replay [--seconds S] <folder or file>...
//
// An input that takes more than S seconds (default 1) fails the run, named: the processor time
// of the process is measured, not the wall clock, so that a loaded machine does not fail it, and
// an input over the limit is run once more before it counts, since the first input also pays for
// what is set up once (the application object, fonts).

#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

double processorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The processor seconds one run of the input takes.
double run(const std::vector<char> &bytes) {
  const double start = processorSeconds();
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
  return processorSeconds() - start;
}

}  // namespace

int main(int argc, char **argv) {
  namespace fs = std::filesystem;
  double limit = 1.0;
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      limit = std::atof(argv[++i]);
      continue;
    }
    const fs::path path(argv[i]);
    if (fs::is_directory(path)) {
      for (const fs::directory_entry &entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file()) {
          inputs.push_back(entry.path());
        }
      }
    } else if (fs::is_regular_file(path)) {
      inputs.push_back(path);
    } else {
      std::fprintf(stderr, "no such input: %s\n", argv[i]);
      return 1;
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "no inputs\n");
    return 1;
  }
  int slow = 0;
  double slowest = 0;
  for (const fs::path &input : inputs) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    double seconds = run(bytes);
    if (seconds > limit)
      seconds = run(bytes);
    if (seconds > limit) {
      std::fprintf(stderr, "too slow: %s took %.2f s of processor time (limit %.2f s)\n", input.string().c_str(),
                   seconds, limit);
      ++slow;
    }
    if (seconds > slowest)
      slowest = seconds;
  }
  std::printf("replayed %zu inputs, the slowest in %.3f s of processor time\n", inputs.size(), slowest);
  return slow == 0 ? 0 : 1;
}

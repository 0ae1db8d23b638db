// Runs the fuzz target over given files and over seeded mutations of them, without libFuzzer:
// the same checks in builds that have no libFuzzer (the browser build, run under node).
//   run_inputs [--mutations N] FILE...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Small edits that keep most of a level's shape: a digit changed, a number's digits doubled, a
// sign or exponent put in, a byte dropped.
std::string Mutate(std::string text, std::mt19937& random) {
  const char* pieces[] = {"0", "9", "-", ".", "e-7", "e+30", "1.5", "0.1", "3.4028235e38", "1e-45"};
  for (int edits = 1 + static_cast<int>(random() % 3); edits > 0 && !text.empty(); --edits) {
    std::size_t at = random() % text.size();
    switch (random() % 4) {
      case 0:
        if (text[at] >= '0' && text[at] <= '9') text[at] = static_cast<char>('0' + random() % 10);
        break;
      case 1:
        text.insert(at, pieces[random() % std::size(pieces)]);
        break;
      case 2:
        text.erase(at, 1);
        break;
      default:
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        text.insert(at, std::to_string(random() % 100000));
        break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  long mutations = 2000;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "run_inputs: cannot read %s\n", argv[i]);
      return 2;
    }
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::mt19937 random(1234);
  long runs = 0;
  for (const std::string& input : inputs) {
    Run(input);
    ++runs;
    for (long m = 0; m < mutations; ++m, ++runs) Run(Mutate(input, random));
  }
  std::printf("run_inputs: %ld inputs from %zu files, all read, written and read again alike\n",
              runs, inputs.size());
  return 0;
}

// The main of a fuzz target built without libFuzzer: runs the target once on
// each file named on the command line, as libFuzzer does with file
// arguments, so that CTest replays the kept inputs with any compiler. A
// broken invariant aborts (tests/fuzz/check.h), which fails the test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    // A copy of exactly the input's size, so that a read past its end is
    // one past the allocation, as under libFuzzer.
    std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(input.data(), input.size());
    std::printf("%s: %zu bytes, no broken invariant\n", argv[i], input.size());
  }
  return 0;
}

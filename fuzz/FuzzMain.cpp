// The driver of the fuzz targets outside libFuzzer: every file named on the command line, or found in a
// folder named there, is fed to the target once. The test suite runs each target over its seed corpus
// this way, so an input that once broke a target stays fixed. Exit status 1 when nothing was fed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
int Feed(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  int fed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::recursive_directory_iterator(p))
        if (e.is_regular_file()) fed += Feed(e.path());
    } else if (std::filesystem::is_regular_file(p)) {
      fed += Feed(p);
    } else {
      std::cerr << argv[0] << ": no file or folder " << p << "\n";
      return 2;
    }
  }
  std::cout << argv[0] << ": " << fed << " inputs, none failed\n";
  return fed > 0 ? 0 : 1;
}

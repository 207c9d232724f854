// The plain driver of the test build: runs a harness over every file of the folders (and files)
// it is given, in name order, once each; the folders are listed when it runs. Files over 1 MiB are
// skipped (a shipped font bundle is no parser input). "--if-exists=PATH" names a path that may be
// missing (a harness's regressions folder before its first finding). Exits 1 when any other path
// is missing or nothing ran; a finding aborts under the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"

extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  constexpr uintmax_t kMaxInput = uintmax_t{1} << 20;
  std::vector<fs::path> files;
  constexpr std::string_view kIfExists = "--if-exists=";
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool optional = arg.substr(0, kIfExists.size()) == kIfExists;
    fs::path p = optional ? arg.substr(kIfExists.size()) : arg;
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) found.push_back(e.path());
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(p, ec)) {
      files.push_back(p);
    } else if (!optional) {
      std::fprintf(stderr, "replay: %s is missing\n", argv[i]);
      return 1;
    }
  }
  int ran = 0, skipped = 0;
  for (const auto& f : files) {
    if (fs::file_size(f) > kMaxInput) {
      ++skipped;
      continue;
    }
    std::ifstream in(f, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay: %s\n", f.string().c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++ran;
  }
  std::printf("%d inputs replayed, %d skipped over 1 MiB\n", ran, skipped);
  return ran > 0 ? 0 : 1;
}

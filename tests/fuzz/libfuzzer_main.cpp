// Entry point of a libFuzzer build: runs the one target linked in.
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const auto& target : traxelon::fuzz::targets()) target.run(data, size);
  return 0;
}

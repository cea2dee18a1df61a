// bundlegen RESOURCES OUT: packs the game's resources folder into the bundles of a build
// that fetches its content (see bundle_plan.h), written into OUT (the build's StreamingAssets).

#include "tools/bundlegen/bundle_plan.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bundlegen RESOURCES_FOLDER OUT_FOLDER\n");
    return 2;
  }
  std::string error;
  if (!bundlegen::BuildBundles(argv[1], argv[2], bundlegen::GameBundles(), error)) {
    std::fprintf(stderr, "bundlegen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

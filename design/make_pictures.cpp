// SPDX-License-Identifier: MIT
// Writes the program's pictures from their tables, for whatever installs or
// serves them: the icon as SVG and at each size asked for, the formula
// picture, and Windows' icon file.
//   make_pictures OUTPUT_DIRECTORY [--formula] [--formula-svg] [--ico] [ICON_SIZE...] [--maskable
//   SIZE...]
// Writes icon.svg, icon-SIZE.png for each size (a multiple of 8: whole
// pixels a cell), icon-maskable-SIZE.png for each size after --maskable (a
// multiple of 16), with --formula formula.png, with --formula-svg
// formula.svg, and with
// --ico icon.ico holding every size given.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "design/formula_picture.h"
#include "design/image_files.h"
#include "design/spiral_icon.h"

namespace {

int Usage() {
  std::fputs(
      "usage: make_pictures OUTPUT_DIRECTORY [--formula] [--formula-svg] [--ico] [ICON_SIZE...] "
      "[--maskable SIZE...]\n",
      stderr);
  return 2;
}

bool Write(const std::string& path, const std::string& bytes) {
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return Usage();
  const std::string out = std::string(argv[1]) + "/";
  bool ico = false;
  bool maskable = false;
  std::vector<orvalis::Picture> icons;
  if (!Write(out + "icon.svg", orvalis::SpiralIconSvg())) return 1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--formula") == 0) {
      if (!Write(out + "formula.png", orvalis::PngFile(orvalis::FormulaPicture()))) return 1;
      continue;
    }
    if (std::strcmp(argv[i], "--formula-svg") == 0) {
      if (!Write(out + "formula.svg", orvalis::FormulaSvg())) return 1;
      continue;
    }
    if (std::strcmp(argv[i], "--ico") == 0) {
      ico = true;
      continue;
    }
    if (std::strcmp(argv[i], "--maskable") == 0) {
      maskable = true;
      continue;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*end != '\0' || size <= 0 || size > 4096 || size % (maskable ? 16 : 8) != 0) return Usage();
    if (maskable) {
      const orvalis::Picture icon = orvalis::MaskableSpiralIcon(static_cast<int>(size));
      if (!Write(out + "icon-maskable-" + argv[i] + ".png", orvalis::PngFile(icon))) return 1;
      continue;
    }
    icons.push_back(orvalis::SpiralIcon(static_cast<int>(size / 8)));
    if (!Write(out + "icon-" + argv[i] + ".png", orvalis::PngFile(icons.back()))) return 1;
  }
  if (ico && !Write(out + "icon.ico", orvalis::IcoFile(icons))) return 1;
  return 0;
}

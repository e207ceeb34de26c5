// SPDX-License-Identifier: MIT
// Writes the program's pictures from their tables, for whatever installs or
// serves them: the icon as SVG and at each size asked for, and the formula
// picture.
//   make_pictures OUTPUT_DIRECTORY [--formula] [ICON_SIZE...]
// Writes icon.svg, icon-SIZE.png for each size (a multiple of 8: whole
// pixels a cell) and, with --formula, formula.png.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstring>

#include "ui/formula_picture.h"
#include "ui/spiral_icon.h"

namespace {

int Usage() {
  std::fputs("usage: make_pictures OUTPUT_DIRECTORY [--formula] [ICON_SIZE...]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) return Usage();
  const QDir out(QString::fromLocal8Bit(argv[1]));
  QFile svg(out.filePath("icon.svg"));
  if (!svg.open(QIODevice::WriteOnly) || svg.write(orvalis::SpiralIconSvg()) < 0) return 1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--formula") == 0) {
      if (!orvalis::FormulaPicture().save(out.filePath("formula.png"), "PNG")) return 1;
      continue;
    }
    bool isNumber = false;
    const int size = QString::fromLatin1(argv[i]).toInt(&isNumber);
    if (!isNumber || size <= 0 || size % 8 != 0) return Usage();
    const QString name = QString("icon-%1.png").arg(size);
    if (!orvalis::SpiralIcon(size / 8).save(out.filePath(name), "PNG")) return 1;
  }
  return 0;
}

// Writes the application icon at every installed size, and as SVG, from the
// window's own cell table: make_icons OUTPUT_DIRECTORY.
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

#include "spiral_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: make_icons OUTPUT_DIRECTORY\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // Square cells scaled without smoothing: each size is a whole number of
  // pixels a cell.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    if (!orvalis::SpiralIcon(size / 8).save(out.filePath(QString("icon-%1.png").arg(size)), "PNG"))
      return 1;
  }
  QFile svg(out.filePath("icon.svg"));
  if (!svg.open(QIODevice::WriteOnly) || svg.write(orvalis::SpiralIconSvg()) < 0) return 1;
  return 0;
}

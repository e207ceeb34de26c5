// Writes the web page's pictures from the window's own tables: the formula
// picture, and the icon at the sizes a web app manifest asks for and as SVG.
//   make_web_pictures OUTPUT_DIRECTORY
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

#include "formula_picture.h"
#include "spiral_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: make_web_pictures OUTPUT_DIRECTORY\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!orvalis::FormulaPicture().save(out.filePath("formula.png"), "PNG")) return 1;
  // 8 cells a side, each a whole number of pixels: 24 and 64 pixels a cell.
  for (int size : {192, 512}) {
    if (!orvalis::SpiralIcon(size / 8).save(out.filePath(QString("icon-%1.png").arg(size)), "PNG"))
      return 1;
  }
  QFile svg(out.filePath("icon.svg"));
  if (!svg.open(QIODevice::WriteOnly) || svg.write(orvalis::SpiralIconSvg()) < 0) return 1;
  return 0;
}

// SPDX-License-Identifier: MIT
// The formula picture and the icon, pixel by pixel, against their tables.
#include <QBuffer>
#include <QColor>
#include <QImageReader>
#include <QTest>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "design/formula_picture.h"
#include "design/image_files.h"
#include "design/spiral_icon.h"
#include "ui/picture_image.h"

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

struct Box {
  const char* element;
  int left, right, top, bottom;  // both ends included
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The places of the picture's elements.
const std::vector<Box> kGlyphBoxes = {
    {"V", 7, 16, 18, 28},    {"Q", 61, 70, 8, 21},
    {"rho", 36, 45, 33, 43}, {"first asterisk", 49, 55, 30, 35},
    {"c", 58, 63, 34, 40},   {"second asterisk", 68, 74, 30, 35},
    {"d", 77, 84, 30, 40},   {"T", 86, 95, 30, 40},
};
const Box kEqualsUpper{"equals", 22, 28, 22, 22};
const Box kEqualsLower{"equals", 22, 28, 24, 24};
const Box kBar{"fraction bar", 34, 96, 25, 25};

bool InFrame(int x, int y) {
  const bool withinOuter = x >= 2 && x <= 101 && y >= 2 && y <= 47;
  const bool withinInner = x >= 4 && x <= 99 && y >= 4 && y <= 45;
  return withinOuter && !withinInner;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void formulaPictureIsBlackOnWhite() {
    const QImage picture = orvalis::ImageOf(orvalis::FormulaPicture());
    QCOMPARE(picture.size(), QSize(104, 50));
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb pixel = picture.pixel(x, y);
        QVERIFY2(pixel == kBlack || pixel == kWhite,
                 qPrintable(QString("grey at %1,%2").arg(x).arg(y)));
      }
    }
  }

  void frameIsTwoPixelsInsideWhiteMargin() {
    const QImage picture = orvalis::ImageOf(orvalis::FormulaPicture());
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 104; ++x) {
        const bool margin = x <= 1 || x >= 102 || y <= 1 || y >= 48;
        if (margin) QCOMPARE(picture.pixel(x, y), kWhite);
        if (InFrame(x, y)) QCOMPARE(picture.pixel(x, y), kBlack);
      }
    }
  }

  void equalsSignAndBarAreExactStrokes() {
    const QImage picture = orvalis::ImageOf(orvalis::FormulaPicture());
    for (const Box& stroke : {kEqualsUpper, kEqualsLower, kBar}) {
      for (int x = stroke.left; x <= stroke.right; ++x)
        QCOMPARE(picture.pixel(x, stroke.top), kBlack);
      // One pixel thick and no longer than its box.
      QCOMPARE(picture.pixel(stroke.left - 1, stroke.top), kWhite);
      QCOMPARE(picture.pixel(stroke.right + 1, stroke.top), kWhite);
    }
    for (int x = 22; x <= 28; ++x) QCOMPARE(picture.pixel(x, 23), kWhite);  // between the strokes
    for (int x = 34; x <= 96; ++x) {
      QCOMPARE(picture.pixel(x, 24), x >= 22 && x <= 28 ? kBlack : kWhite);
      QCOMPARE(picture.pixel(x, 26), kWhite);
    }
  }

  void noBlackPixelOutsideTheElements() {
    const QImage picture = orvalis::ImageOf(orvalis::FormulaPicture());
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 104; ++x) {
        if (picture.pixel(x, y) != kBlack || InFrame(x, y)) continue;
        bool inElement =
            kEqualsUpper.Contains(x, y) || kEqualsLower.Contains(x, y) || kBar.Contains(x, y);
        for (const Box& box : kGlyphBoxes) inElement = inElement || box.Contains(x, y);
        QVERIFY2(inElement, qPrintable(QString("stray black pixel at %1,%2").arg(x).arg(y)));
      }
    }
  }

  void everyGlyphFillsItsBox() {
    // Each glyph reaches all four edges of its box.
    const QImage picture = orvalis::ImageOf(orvalis::FormulaPicture());
    for (const Box& box : kGlyphBoxes) {
      bool left = false, right = false, top = false, bottom = false;
      for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
          if (picture.pixel(x, y) != kBlack) continue;
          left |= x == box.left;
          right |= x == box.right;
          top |= y == box.top;
          bottom |= y == box.bottom;
        }
      }
      QVERIFY2(left && right && top && bottom, box.element);
    }
  }

  void iconIsTheSpiralOfCells() {
    // Row by row from the top: C cyan, B blue; cells of 4 × 4 pixels.
    const char* const cells[8] = {"CCCCCCCB", "CBBBBBCB", "CBCCCBCB", "CBCBCBCB",
                                  "CBCBCBCB", "CBCBBBCB", "CBCCCCCB", "CBBBBBBB"};
    const QImage icon = orvalis::ImageOf(orvalis::SpiralIcon());
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!icon.hasAlphaChannel());
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb expected = cells[y / 4][x / 4] == 'C' ? qRgb(0, 255, 255) : qRgb(0, 0, 255);
        QCOMPARE(icon.pixel(x, y), expected);
      }
    }
  }

  // The SVG icon, its rectangles painted cell by cell, is the raster icon at
  // every size drawn: one colour a cell, the same cell for cell.
  void svgIconIsTheRasterIcon() {
    const QImage svgCells = PaintedSvgCells(QByteArray::fromStdString(orvalis::SpiralIconSvg()));
    QCOMPARE(svgCells.size(), QSize(8, 8));
    for (int pixelsPerCell : {1, 2, 4, 32, 64}) {
      const QImage raster = orvalis::ImageOf(orvalis::SpiralIcon(pixelsPerCell));
      QCOMPARE(raster.size(), QSize(8 * pixelsPerCell, 8 * pixelsPerCell));
      for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
          QCOMPARE(raster.pixel(x, y), svgCells.pixel(x / pixelsPerCell, y / pixelsPerCell));
        }
      }
    }
  }

  // The files the build writes, read back by Qt's own decoders: the same
  // pixels, every one.
  void pngFileDecodesToThePicture() {
    for (const orvalis::Picture& picture :
         {orvalis::FormulaPicture(), orvalis::SpiralIcon(4), orvalis::SpiralIcon(64)}) {
      const std::string png = orvalis::PngFile(picture);
      QImage decoded;
      QVERIFY(decoded.loadFromData(QByteArray::fromStdString(png), "PNG"));
      QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), orvalis::ImageOf(picture));
    }
  }

  void icoFileHoldsEverySizeInOrder() {
    const std::vector<int> sizes = {16, 32, 48, 256};
    std::vector<orvalis::Picture> icons;
    for (int size : sizes) icons.push_back(orvalis::SpiralIcon(size / 8));
    QByteArray ico = QByteArray::fromStdString(orvalis::IcoFile(icons));
    QBuffer buffer(&ico);
    QImageReader reader(&buffer, "ICO");
    QCOMPARE(reader.imageCount(), static_cast<int>(sizes.size()));
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      QVERIFY(reader.jumpToImage(static_cast<int>(k)));
      const QImage decoded = reader.read();
      QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
      QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), orvalis::ImageOf(icons[k]));
    }
    // The 256-pixel image is stored as PNG: its directory entry (16 bytes
    // each after 6 of header) points, at byte 12, to the PNG signature.
    const auto entry = [&](int index, int at) {
      const auto byte = [&](int k) {
        return static_cast<quint32>(static_cast<quint8>(ico[6 + 16 * index + at + k]));
      };
      return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    };
    QCOMPARE(ico.mid(entry(3, 12), 8), QByteArray("\x89PNG\r\n\x1A\n", 8));
    QVERIFY(entry(3, 8) < 32 * 1024);
  }

  // The scalable formula: its frame and strokes cover exactly the picture's,
  // and each letter starts at its glyph's box, is as wide, and stands on a
  // base line within the box's rows (an asterisk on that of the c).
  void formulaSvgLiesOnThePicturesBoxes() {
    const QByteArray svg = QByteArray::fromStdString(orvalis::FormulaSvg());
    QXmlStreamReader reader(svg);
    QImage strokes(104, 50, QImage::Format_RGB32);
    strokes.fill(Qt::white);
    QString letters;
    std::size_t glyph = 0;
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      const QXmlStreamAttributes attributes = reader.attributes();
      const auto number = [&](const char* name) { return attributes.value(name).toInt(); };
      if (reader.name() == u"svg") {
        QCOMPARE(attributes.value("viewBox"), u"0 0 104 50");
      } else if (reader.name() == u"rect" && attributes.value("fill") == u"none") {
        // A stroke of width w is centred on the rectangle's edge.
        const int half = number("stroke-width") / 2;
        for (int y = number("y") - half; y < number("y") + number("height") + half; ++y) {
          for (int x = number("x") - half; x < number("x") + number("width") + half; ++x) {
            const bool inside =
                x >= number("x") + half && x < number("x") + number("width") - half &&
                y >= number("y") + half && y < number("y") + number("height") - half;
            if (!inside) strokes.setPixel(x, y, kBlack);
          }
        }
      } else if (reader.name() == u"rect" && attributes.value("fill") == u"#000000") {
        for (int y = number("y"); y < number("y") + number("height"); ++y) {
          for (int x = number("x"); x < number("x") + number("width"); ++x)
            strokes.setPixel(x, y, kBlack);
        }
      } else if (reader.name() == u"text") {
        QVERIFY(glyph < kGlyphBoxes.size());
        const Box& box = kGlyphBoxes[glyph++];
        QCOMPARE(number("x"), box.left);
        QCOMPARE(number("textLength"), box.right - box.left + 1);
        const QString letter = reader.readElementText();
        // An asterisk stands raised above the base line of the letters.
        const Box& standing = letter == u"*" ? kGlyphBoxes[4] : box;
        QVERIFY2(number("y") > standing.top && number("y") <= standing.bottom + 1, box.element);
        letters += letter;
      }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(letters, QString::fromUtf8("VQρ*c*dT"));
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 104; ++x) {
        const bool expected = InFrame(x, y) || kEqualsUpper.Contains(x, y) ||
                              kEqualsLower.Contains(x, y) || kBar.Contains(x, y);
        QVERIFY2((strokes.pixel(x, y) == kBlack) == expected,
                 qPrintable(QString("at %1,%2").arg(x).arg(y)));
      }
    }
  }

  // The maskable icon: the spiral of 32 pixels a cell in the middle, and
  // nothing but the face colour outside the circle of radius 0.4 of the
  // size, the part every platform's crop keeps.
  void maskableIconKeepsTheSpiralInTheSafeCircle() {
    const QImage icon = orvalis::ImageOf(orvalis::MaskableSpiralIcon(512));
    const QImage spiral = orvalis::ImageOf(orvalis::SpiralIcon(32));
    QCOMPARE(icon.size(), QSize(512, 512));
    QCOMPARE(icon.copy(128, 128, 256, 256), spiral);
    const QRgb face = qRgb(0xD4, 0xD0, 0xC8);
    for (int y = 0; y < 512; ++y) {
      for (int x = 0; x < 512; ++x) {
        const double dx = x + 0.5 - 256;
        const double dy = y + 0.5 - 256;
        if (dx * dx + dy * dy > 204.8 * 204.8) {
          QVERIFY2(icon.pixel(x, y) == face, qPrintable(QString("at %1,%2").arg(x).arg(y)));
        }
      }
    }
  }

 private:
  // The SVG's rectangles, in document order, painted into an image of one
  // pixel a unit of its view box; checks the size it declares on the way.
  static QImage PaintedSvgCells(const QByteArray& svg) {
    QImage cells;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
      if (reader.readNext() != QXmlStreamReader::StartElement) continue;
      const QXmlStreamAttributes attributes = reader.attributes();
      const auto number = [&](const char* name) {
        return attributes.hasAttribute(name) ? attributes.value(name).toInt() : 0;
      };
      if (reader.name() == u"svg") {
        if (number("width") != 32 || number("height") != 32) return {};
        if (attributes.value("viewBox") != u"0 0 8 8") return {};
        cells = QImage(8, 8, QImage::Format_RGB32);
        cells.fill(Qt::white);  // never a colour of the icon: uncovered shows
      } else if (reader.name() == u"rect") {
        const QColor fill(attributes.value("fill").toString());
        for (int y = number("y"); y < number("y") + number("height"); ++y) {
          for (int x = number("x"); x < number("x") + number("width"); ++x) {
            cells.setPixel(x, y, fill.rgb());
          }
        }
      }
    }
    if (reader.hasError()) return {};
    return cells;
  }
};

QTEST_GUILESS_MAIN(PicturesTest)

#include "pictures_test.moc"

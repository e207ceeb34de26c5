// SPDX-License-Identifier: MIT
// The window and the shell as the user meets them: keys and clicks on the
// controls, found by their names, with the locale pinned.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "design/formula_picture.h"
#include "design/spiral_icon.h"
#include "generated/orvalis_version.h"
#include "platform/regional_settings.h"
#include "tests/known_conversions.h"
#include "tests/x87_state.h"
#include "ui/application.h"
#include "ui/exceptions.h"
#include "ui/long_text_edit.h"
#include "ui/main_window.h"
#include "ui/picture_image.h"

using orvalis::TApplication;
using orvalis::TForm1;

namespace {

// Records the errors a window reports instead of showing them.
class RecordingReporter : public orvalis::ErrorReporter {
 public:
  void ReportError(const orvalis::Exception& error) override {
    messages.push_back(error.message());
  }
  std::vector<std::string> messages;
};

// Counts the errors a window reports; keeps no texts.
class CountingReporter : public orvalis::ErrorReporter {
 public:
  void ReportError(const orvalis::Exception&) override { ++count; }
  int count = 0;
};

// The process's resident memory, in KiB.
long ResidentKiB() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

std::uint16_t X87ControlWord() {
#if defined(ORVALIS_TESTS_HAVE_X87)
  return orvalis::testing_x87::ControlWord();
#else
  return 0;
#endif
}

// The x87 fault flags; Qt's own double arithmetic raises SSE flags of its
// own all the time, so only the x87 unit's are the calculator's.
std::uint16_t X87FaultFlags() {
#if defined(ORVALIS_TESTS_HAVE_X87)
  return orvalis::testing_x87::FaultFlags();
#else
  return 0;
#endif
}

TApplication* Application() { return static_cast<TApplication*>(QCoreApplication::instance()); }

// What the error boxes from now on show: the text, and the whole message
// behind the details when it is shortened (empty otherwise).
struct ShownErrorBox {
  QString text;
  QString whole;
};
std::shared_ptr<ShownErrorBox> CaptureErrorBoxes() {
  auto shown = std::make_shared<ShownErrorBox>();
  Application()->SetErrorBox(
      [shown](QWidget*, const QString&, const QString& text, const QString& whole) {
        shown->text = text;
        shown->whole = whole;
      });
  return shown;
}

// Makes `locale` the user's regional setting and announces the change.
void SetRegionalLocale(const QLocale& locale) {
  QLocale::setDefault(locale);
  QEvent change(QEvent::LocaleChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

const QLocale kCzech(QLocale::Czech, QLocale::Czechia);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

// The layout's worked numbers are for the text heights the tests meet: 13,
// the design's (at 96 dots per inch, and at 120 where Qt scales the whole
// window), and 16, the 14 px window font's at 120 dots per inch unscaled.
// At 16 every edge is the design's times 16/13, rounded: 88 → 108.3 → 108.
constexpr int kDesignTextHeight = 13;
constexpr int kUnscaled120TextHeight = 16;

}  // namespace

// The pixels of `image` darker than mid-grey: the text a box paints.
int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  return dark;
}

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  RecordingReporter errors_;

  template <typename T>
  T* Control(const char* name) {
    T* control = form_->findChild<T*>(name);
    if (control == nullptr) qFatal("no control named %s", name);
    return control;
  }
  QLineEdit* Edit(const char* name) { return Control<QLineEdit>(name); }
  QPushButton* Button(const char* name) { return Control<QPushButton>(name); }
  int TextHeight() { return QFontMetrics(form_->font()).height(); }

  void SetBoxes(const QString& v, const QString& q, const QString& dT) {
    Edit("Edit1")->setText(v);
    Edit("Edit2")->setText(q);
    Edit("Edit3")->setText(dT);
  }
  QStringList Boxes() {
    return {Edit("Edit1")->text(), Edit("Edit2")->text(), Edit("Edit3")->text()};
  }

 private slots:
  void init() {
    SetRegionalLocale(kCzech);
    errors_.messages.clear();
    form_ = std::make_unique<TForm1>(errors_);
    form_->show();
    // On an X server without a window manager nothing activates a window;
    // the tests run there need it only shown.
    if (QGuiApplication::platformName() == "xcb") {
      QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    } else {
      QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
  }
  void cleanup() { form_.reset(); }

  // --- The window and its controls. --------------------------------------------

  void windowOpensAtItsPlaceAndSize() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(),
             QString::fromUtf8("Přepočet hodnot Průtok - Výkon - Teplotní spád"));
    // Outer sizes: frame and title bar included.
    QCOMPARE(form_->frameGeometry(), QRect(192, 114, 447, 280));
    const QSize frame = form_->frameGeometry().size() - form_->size();
    QCOMPARE(form_->minimumSize() + frame, QSize(440, 280));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void windowKeepsItsMinimumSize() {
    form_->resize(200, 100);
    QCOMPARE(form_->frameGeometry().size(), QSize(440, 280));
    form_->resize(900, 700);
    QCOMPARE(form_->size(), QSize(900, 700));
    // Enlarging leaves the controls where they are: Edit1 at (88, 56) in the
    // design, (108, 69) at a text height of 16.
    QCOMPARE(Edit("Edit1")->mapTo(form_.get(), QPoint(0, 0)),
             TextHeight() == kDesignTextHeight ? QPoint(88, 56) : QPoint(108, 69));
  }

  // Each control's edges (left, top, right and bottom, exclusive) at a text
  // height; an edit box is a line of its font plus 8 pixels high.
  void boxesAndButtonsAtTheirPlaces_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("edges");
    QTest::addColumn<QString>("text");
    const auto row = [](int h, const char* name, int left, int top, int right, int bottom,
                        const QString& text) {
      QTest::addRow("%s at %d", name, h)
          << h << name << QRect(QPoint(left, top), QPoint(right, bottom)) << text;
    };
    const QString v = QString::fromUtf8(">>> Vypočti V");
    const QString q = QString::fromUtf8(">>> Vypočti Q");
    const QString dt = QString::fromUtf8(">>> Vypočti dT");
    row(13, "Edit1", 88, 56, 209, 77, "0");
    row(13, "Edit2", 88, 96, 209, 117, "0");
    row(13, "Edit3", 88, 136, 209, 157, "0");
    row(13, "Button1", 328, 56, 417, 81, v);
    row(13, "Button2", 328, 96, 417, 121, q);
    row(13, "Button3", 328, 136, 417, 161, dt);
    // 88, 56, 209 → 108.3, 68.9, 257.2; 96 → 118.2; 136 → 167.4; a box 16 + 8 high.
    row(16, "Edit1", 108, 69, 257, 93, "0");
    row(16, "Edit2", 108, 118, 257, 142, "0");
    row(16, "Edit3", 108, 167, 257, 191, "0");
    // 328, 417 → 403.7, 513.2; bottoms 81, 121, 161 → 99.7, 148.9, 198.2.
    row(16, "Button1", 404, 69, 513, 100, v);
    row(16, "Button2", 404, 118, 513, 149, q);
    row(16, "Button3", 404, 167, 513, 198, dt);
  }
  void boxesAndButtonsAtTheirPlaces() {
    QFETCH(int, textHeight);
    QFETCH(QString, name);
    QFETCH(QRect, edges);
    QFETCH(QString, text);
    if (TextHeight() != textHeight) QSKIP("worked for another text height");
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    const QRect box = control->geometry();
    QCOMPARE(box.topLeft(), edges.topLeft());
    QCOMPARE(box.right() + 1, edges.right());
    QCOMPARE(box.bottom() + 1, edges.bottom());
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      QCOMPARE(edit->text(), text);
    } else {
      QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
    }
  }

  // Each label's corner and font size at a text height; its size is its
  // text's. The labels' 18 and 15 px are 13.5 and 11.25 pt; at 16: 16.6 →
  // 17 pt → 23 px and 13.8 → 14 pt → 19 px; the window font's 11 px is 14 px.
  void labelsFitTheirTexts_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    struct Label {
      const char* name;
      QString text;
      QPoint at13, at16;
      int pixels13, pixels16;
    };
    const Label labels[] = {
        {"Label9", QString::fromUtf8("Průtok - výkon - teplotní spád"), {48, 16}, {59, 20}, 18, 23},
        {"Label2", "V =", {24, 56}, {30, 69}, 18, 23},
        {"Label5", "[m3/hod]", {232, 56}, {286, 69}, 18, 23},
        {"Label3", "Q =", {24, 96}, {30, 118}, 18, 23},
        {"Label6", "[kW]", {232, 96}, {286, 118}, 18, 23},
        {"Label4", "dT =", {24, 136}, {30, 167}, 18, 23},
        {"Label7", "[K]", {232, 136}, {286, 167}, 18, 23},
        {"Label8", QString::fromUtf8("Vzorec výpočtu:"), {24, 200}, {30, 246}, 15, 19},
        {"Label1", "Made by Tamrel", {352, 224}, {433, 276}, 11, 14},
    };
    for (const Label& label : labels) {
      QTest::addRow("%s at 13", label.name)
          << 13 << label.name << label.at13 << label.text << label.pixels13;
      QTest::addRow("%s at 16", label.name)
          << 16 << label.name << label.at16 << label.text << label.pixels16;
    }
  }
  void labelsFitTheirTexts() {
    QFETCH(int, textHeight);
    QFETCH(QString, name);
    QFETCH(QPoint, corner);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    if (TextHeight() != textHeight) QSKIP("worked for another text height");
    auto* label = form_->findChild<QLabel*>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), corner);
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    QCOMPARE(label->font().pixelSize(), fontPixels);
  }

  // The tests meet a text height they have worked numbers for.
  void textHeightIsOneWorkedFor() {
    QVERIFY2(TextHeight() == kDesignTextHeight || TextHeight() == kUnscaled120TextHeight,
             qPrintable(QString::number(TextHeight())));
  }

  void noTwoControlsOverlap() {
    const QList<QWidget*> controls =
        Control<QLabel>("Label1")->parentWidget()->findChildren<QWidget*>(
            QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(controls.size(), 16);
    for (QWidget* a : controls) {
      for (QWidget* b : controls) {
        if (a != b)
          QVERIFY2(!a->geometry().intersects(b->geometry()),
                   qPrintable(a->objectName() + " " + b->objectName()));
      }
    }
  }

  void formulaPictureAtItsNaturalSize() {
    auto* picture = Control<QLabel>("Vzorec");
    QCOMPARE(picture->pixmap().size(), QSize(104, 50));
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             orvalis::ImageOf(orvalis::FormulaPicture()));
    QCOMPARE(picture->alignment(), Qt::AlignLeft | Qt::AlignTop);
  }

  void scrollBarsShowWhenControlsOutgrowWindow() {
    // Above 96 dots per inch the window font, and so the layout, grows.
    if (form_->logicalDpiY() > 96) QVERIFY(TextHeight() > 13);
    auto* area = form_->findChild<QScrollArea*>();
    QVERIFY(area != nullptr);
    const bool scaledBeyondWindow = TextHeight() != 13;
    QCOMPARE(area->horizontalScrollBar()->isVisible(), scaledBeyondWindow);
    QCOMPARE(area->verticalScrollBar()->isVisible(), scaledBeyondWindow);
  }

  // Where the font resolution is above 96 dots per inch (QT_FONT_DPI=120,
  // say), Qt 6 scales the whole window by it, on X11 as offscreen: a device
  // pixel ratio of 1.25 at 120, the layout at its design places in the
  // window's own pixels, the window 25 % larger on the screen. With
  // QT_ENABLE_HIGHDPI_SCALING=0 nothing scales the window: the window font,
  // and the layout with it, grows instead, and the window keeps its size.
  void fontResolutionScalesWindowOrLayout() {
    const int fontDpi =
        qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
    if (qEnvironmentVariable("QT_ENABLE_HIGHDPI_SCALING", "1") != "0") {
      QCOMPARE(form_->devicePixelRatioF(), fontDpi / 96.0);
      QCOMPARE(form_->logicalDpiY(), 96);
      QCOMPARE(TextHeight(), 13);
      QCOMPARE(form_->grab().size(), form_->size() * fontDpi / 96);
    } else {
      QCOMPARE(form_->devicePixelRatioF(), 1.0);
      QCOMPARE(form_->logicalDpiY(), fontDpi);
      QCOMPARE(TextHeight() > 13, fontDpi > 96);
      QCOMPARE(form_->grab().size(), form_->size());
    }
  }

  // --- Focus and keys. ---------------------------------------------------------

  void focusStartsOnFirstBoxWithItsTextSelected() {
    QCOMPARE(QApplication::focusWidget(), Edit("Edit1"));
    QCOMPARE(Edit("Edit1")->selectedText(), QString("0"));
  }

  void tabVisitsControlsInOrderSelectingWholeText() {
    SetBoxes("1", "22", "333");
    const char* const order[] = {"Edit2", "Edit3", "Button1", "Button2", "Button3", "Edit1"};
    for (const char* name : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QCOMPARE(edit->selectedText(), edit->text());
      }
    }
    const char* const backwards[] = {"Button3", "Button2", "Button1", "Edit3", "Edit2", "Edit1"};
    for (const char* name : backwards) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), QString(name));
      if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        QCOMPARE(edit->selectedText(), edit->text());
      }
    }
  }

  void mouseClickPutsCaretWithoutSelecting() {
    SetBoxes("1", "123456", "3");
    QLineEdit* box = Edit("Edit2");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QCOMPARE(QApplication::focusWidget(), box);
    QVERIFY(!box->hasSelectedText());
    QCOMPARE(box->cursorPosition(), 6);
  }

  void enterAndSpaceClickFocusedButton() {
    SetBoxes("0", "100", "20");
    Button("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button1"), Qt::Key_Return);
    QCOMPARE(Edit("Edit1")->text(), QString("4,30004777830865"));
    Edit("Edit2")->setText("10");
    Edit("Edit1")->setText("1");
    Button("Button3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button3"), Qt::Key_Space);
    QCOMPARE(Edit("Edit3")->text(), QString("8,6000955566173"));
    Edit("Edit3")->setText("10");
    Button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button2"), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Edit("Edit2")->text(), QString("11,6277777777778"));
  }

  void enterEscapeAndF1InBoxDoNothing() {
    SetBoxes("0", "100", "20");
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
      Edit(name)->setFocus(Qt::TabFocusReason);
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F1}) {
        QTest::keyClick(Edit(name), key);
      }
      QCOMPARE(QApplication::focusWidget(), Edit(name));
    }
    QCOMPARE(Boxes(), (QStringList{"0", "100", "20"}));
    QVERIFY(errors_.messages.empty());
    QVERIFY(form_->isVisible());
  }

  void arrowsOnButtonMoveFocusAlongTabOrder() {
    Button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button2"), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), Button("Button3"));
    QTest::keyClick(Button("Button3"), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Edit("Edit1"));
    Button("Button1")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button1"), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), Edit("Edit3"));
    Button("Button2")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button("Button2"), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), Button("Button1"));
  }

  void arrowsInBoxMoveCaret() {
    SetBoxes("1234", "0", "0");
    Edit("Edit1")->setFocus(Qt::MouseFocusReason);
    Edit("Edit1")->setCursorPosition(2);
    QTest::keyClick(Edit("Edit1"), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), Edit("Edit1"));
    QCOMPARE(Edit("Edit1")->cursorPosition(), 1);
  }

  void keypadDecimalKeyTypesTheMark() {
    SetBoxes("", "0", "0");
    Edit("Edit1")->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Edit("Edit1"), Qt::Key_1);
    QTest::keyClick(Edit("Edit1"), Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(Edit("Edit1"), Qt::Key_5);
    QCOMPARE(Edit("Edit1")->text(), QString("1,5"));
    SetRegionalLocale(kEnglish);
    QTest::keyClick(Edit("Edit1"), Qt::Key_Comma, Qt::KeypadModifier);
    QCOMPARE(Edit("Edit1")->text(), QString("1,5."));
  }

  // --- The buttons. --------------------------------------------------------------

  void buttonComputesIntoItsBox_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Q from fraction, comma") << kCzech << "Button2" << QStringList{"2,5", "x", "20"}
                                            << QStringList{"2,5", "58,1388888888889", "20"};
    QTest::newRow("V, full stop") << kEnglish << "Button1" << QStringList{"", "100", "20"}
                                  << QStringList{"4.30004777830865", "100", "20"};
    QTest::newRow("Q, full stop") << kEnglish << "Button2" << QStringList{"2.5", "", "20"}
                                  << QStringList{"2.5", "58.1388888888889", "20"};
    QTest::newRow("dT, full stop") << kEnglish << "Button3" << QStringList{"1", "10", "abc"}
                                   << QStringList{"1", "10", "8.6000955566173"};
    // The source boxes keep their texts as typed, never reformatted.
    QTest::newRow("source kept as typed") << kCzech << "Button1" << QStringList{"0", "1e2", " 20 "}
                                          << QStringList{"4,30004777830865", "1e2", " 20 "};
    QTest::newRow("start state, Q")
        << kCzech << "Button2" << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"};
  }
  void buttonComputesIntoItsBox() {
    QFETCH(QLocale, locale);
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    SetRegionalLocale(locale);
    SetBoxes(before[0], before[1], before[2]);
    QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(Boxes(), after);
    QVERIFY(errors_.messages.empty());
  }

  // Every known conversion through its button, with "," as the mark: the
  // result in the button's box and the other two untouched, or the error's
  // message and no box changed.
  void knownConversionsThroughTheButtons_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("message");
    for (const orvalis::testing_data::KnownConversion& c :
         orvalis::testing_data::KnownConversions()) {
      const QString first = QString::fromStdString(c.first),
                    second = QString::fromStdString(c.second);
      const QString outcome = QString::fromStdString(c.outcome);
      // Each button's box, and the boxes its formula reads, in order: V from
      // Q and dT, Q from V and dT, dT from Q and V.
      QString button;
      QStringList before;
      int target = 0;
      if (c.word == "v") {
        button = "Button1", before = {"7", first, second}, target = 0;
      } else if (c.word == "q") {
        button = "Button2", before = {first, "7", second}, target = 1;
      } else {
        button = "Button3", before = {second, first, "7"}, target = 2;
      }
      QStringList after = before;
      if (!c.fails()) after[target] = outcome;
      QTest::newRow(c.name.c_str())
          << button << before << after << (c.fails() ? outcome : QString());
    }
  }
  void knownConversionsThroughTheButtons() {
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QString, message);
    SetBoxes(before[0], before[1], before[2]);
    QTest::mouseClick(Button(qPrintable(button)), Qt::LeftButton);
    QCOMPARE(Boxes(), after);
    if (message.isEmpty()) {
      QVERIFY(errors_.messages.empty());
    } else {
      QCOMPARE(errors_.messages, std::vector<std::string>{message.toStdString()});
    }
  }

  void failingClickChangesNoBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("message");
    QTest::newRow("start state, V")
        << "Button1" << QStringList{"0", "0", "0"} << "Invalid floating point operation";
    QTest::newRow("start state, dT")
        << "Button3" << QStringList{"0", "0", "0"} << "Invalid floating point operation";
    QTest::newRow("division by zero")
        << "Button1" << QStringList{"7", "5", "0"} << "Floating point division by zero";
    QTest::newRow("overflow") << "Button2" << QStringList{"1E4929", "7", "1"}
                              << "Floating point overflow";
    QTest::newRow("other mark") << "Button2" << QStringList{"12.5", "7", "1"}
                                << "'12.5' is not a valid floating point value";
    QTest::newRow("first text named")
        << "Button3" << QStringList{"y", "x", "1"} << "'x' is not a valid floating point value";
  }
  void failingClickChangesNoBox() {
    QFETCH(QString, button);
    QFETCH(QStringList, boxes);
    QFETCH(QString, message);
    SetBoxes(boxes[0], boxes[1], boxes[2]);
    QTest::mouseClick(form_->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(errors_.messages, std::vector<std::string>{message.toStdString()});
    // And the window goes on working.
    SetBoxes("0", "100", "20");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(Edit("Edit1")->text(), QString("4,30004777830865"));
  }

  void boxTakesTextOfAnyLength() {
    const QString longText = "1" + QString(100000, '0');
    SetBoxes("0", longText, "1");
    QCOMPARE(Edit("Edit2")->text().size(), longText.size());
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(Edit("Edit2")->text(), longText);
    // 10^100000 overflows while it is read.
    QCOMPARE(errors_.messages.size(), size_t{1});
    QCOMPARE(errors_.messages[0],
             "'" + longText.toStdString() + "' is not a valid floating point value");
  }

  // A text of megabytes stays the box's whole text, and the box goes on
  // editing, selecting and copying it, while it paints only what is in view.
  void longTextIsEditedAndCopiedWhole() {
    auto* box = qobject_cast<orvalis::TEdit*>(Edit("Edit2"));
    QVERIFY(box != nullptr);
    const QString longText = "1" + QString(3 * orvalis::TEdit::kLongText, 'x');
    QApplication::clipboard()->setText(longText);
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), longText);
    QVERIFY(box->showsLongText());
    // The box paints the text in view itself: a row of x's, some 500 dark
    // pixels at 11 px, where QLineEdit, told not to show it, paints none.
    const int dark = DarkPixels(box->grab().toImage());
    QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
    // Typing at the end, erasing, and a mouse click near the left edge
    // after Home.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "zy");
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), longText + "z");
    QTest::keyClick(box, Qt::Key_Home);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
    QVERIFY2(box->cursorPosition() <= 1, qPrintable(QString::number(box->cursorPosition())));
    // Copying and cutting: QLineEdit alone refuses them for a text it hides.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), longText + "z");
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QCOMPARE(QApplication::clipboard()->text(), longText + "z");
    // Short again, it is a QLineEdit like any other.
    QTest::keyClicks(box, "100");
    QVERIFY(!box->showsLongText());
    QCOMPARE(box->text(), QString("100"));
    QVERIFY(box->isUndoAvailable());
    Edit("Edit3")->setText("20");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(Edit("Edit1")->text(), QString("4,30004777830865"));
  }

  // Typing over a long text's selection replaces it at once, and so does
  // the keypad's decimal key with the mark (Czech: ",").
  void typingOverLongSelectionReplacesIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::newRow("digit") << int(Qt::Key_2) << int(Qt::NoModifier) << "2";
    QTest::newRow("keypad decimal") << int(Qt::Key_Period) << int(Qt::KeypadModifier) << ",";
  }
  void typingOverLongSelectionReplacesIt() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    auto* box = qobject_cast<orvalis::TEdit*>(Edit("Edit3"));
    box->setText(QString(2 * orvalis::TEdit::kLongText, '9'));
    QVERIFY(box->showsLongText());
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClick(box, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->text(), typed);
    QVERIFY(!box->showsLongText());
  }

  void resultEqualToTextLeavesBoxUntouched() {
    SetBoxes("0,86000955566173", "", "10");
    QLineEdit* target = Edit("Edit2");
    target->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(target, "10");
    target->setCursorPosition(1);
    QTest::mouseClick(Button("Button2"), Qt::LeftButton);
    QCOMPARE(target->text(), QString("10"));
    // Not written: the caret and the typing that can be undone are still there.
    QCOMPARE(target->cursorPosition(), 1);
    QVERIFY(target->isUndoAvailable());
    QVERIFY(errors_.messages.empty());
  }

  void localeChangeTakesEffectAtNextClick() {
    SetBoxes("0", "12,5", "1");
    SetRegionalLocale(kEnglish);
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(errors_.messages,
             std::vector<std::string>{"'12,5' is not a valid floating point value"});
    Edit("Edit2")->setText("12.5");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    // 12.5 · 3600 / (1 · 4186) = 10.75011944577162…
    QCOMPARE(Edit("Edit1")->text(), QString("10.7501194457716"));
    SetRegionalLocale(kCzech);
    Edit("Edit2")->setText("12,5");
    Edit("Edit1")->setText("0");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(Edit("Edit1")->text(), QString("10,7501194457716"));
  }

  // --- Hostile texts and many clicks. -------------------------------------------

  void pastedMegabyteIsQuotedWholeBehindShortenedBox() {
    TForm1 form(*Application());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto shown = CaptureErrorBoxes();
    const QString megabyte = "1" + QString(1 << 20, 'x');
    QApplication::clipboard()->setText(megabyte);
    auto* box = form.findChild<QLineEdit*>("Edit2");
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), megabyte);
    QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
    const QString message = "'" + megabyte + "' is not a valid floating point value.";
    QCOMPARE(shown->whole, message);
    // Its first 100 and last 50 characters around " … ".
    QCOMPARE(shown->text, "'1" + QString(98, 'x') + QString::fromUtf8(" … ") + QString(12, 'x') +
                              "' is not a valid floating point value.");
    QCOMPARE(box->text(), megabyte);
  }

  // Whether the box shortens a message is told with its closing period: a
  // message of 160 units and its period, 161, is shortened; one of 159 and
  // its period, 160, shows whole.
  void messageOfTheLongestShownLengthWithItsPeriodIsShortened() {
    TForm1 form(*Application());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto shown = CaptureErrorBoxes();
    auto* box = form.findChild<QLineEdit*>("Edit2");
    // "'" + the text + "' is not a valid floating point value": 38 units
    // and the text's.
    for (const int length : {122, 121}) {
      box->setText("1" + QString(length - 1, 'x'));
      QTest::mouseClick(form.findChild<QPushButton*>("Button1"), Qt::LeftButton);
      const QString message = "'" + box->text() + "' is not a valid floating point value.";
      QCOMPARE(message.size(), length + 39);
      if (length == 122) {
        QCOMPARE(shown->whole, message);
        QCOMPARE(shown->text, message.left(100) + QString::fromUtf8(" … ") + message.right(50));
      } else {
        QCOMPARE(shown->whole, QString());
        QCOMPARE(shown->text, message);
      }
    }
  }

  // The box's details button, and the view it opens.
  static QPushButton* DetailsButton(QMessageBox* box) {
    for (auto* button : box->findChildren<QPushButton*>()) {
      if (button != box->button(QMessageBox::Ok)) return button;
    }
    return nullptr;
  }
  static QAbstractItemView* DetailsView(QMessageBox* box) {
    for (auto* view : box->findChildren<QAbstractItemView*>()) {
      if (view->isVisible()) return view;
    }
    return nullptr;
  }
  // The rows the details view shows, joined.
  static QString DetailsText(const QAbstractItemView* view) {
    QString whole;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
      whole += view->model()->index(row, 0).data().toString();
    }
    return whole;
  }

  void longMessageBoxFitsTheScreenAndKeepsTheWholeText() {
    const QString message = "'" + QString(1 << 20, 'x') + "' is not a valid floating point value.";
    QSize boxSize;
    QString shownText, details, copied;
    bool plain = false;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      boxSize = box->frameGeometry().size();
      shownText = box->text();
      plain = box->textFormat() == Qt::PlainText;
      // The details, opened by their button: the whole text, in rows.
      QPushButton* detailsButton = DetailsButton(box);
      if (detailsButton == nullptr) return;
      QTest::mouseClick(detailsButton, Qt::LeftButton);
      QAbstractItemView* view = DetailsView(box);
      if (view == nullptr) return;
      details = DetailsText(view);
      // Ctrl+C in the details copies the whole message.
      view->setFocus();
      QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
      copied = QApplication::clipboard()->text();
      QApplication::clipboard()->clear();
      // Enter still presses OK, whatever has the focus now.
      QObject::connect(box, &QMessageBox::finished, [&](int) {
        closedByEnter = box->clickedButton() == box->button(QMessageBox::Ok);
      });
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      if (box->isVisible()) box->button(QMessageBox::Ok)->click();
    });
    Application()->SetErrorBox(TApplication::ShowErrorBox);
    Application()->ReportError(orvalis::Exception(message.left(message.size() - 1).toStdString()));
    QVERIFY(plain);
    QCOMPARE(details, message);
    QCOMPARE(copied, message);
    QVERIFY(closedByEnter);
    QCOMPARE(shownText, "'" + QString(99, 'x') + QString::fromUtf8(" … ") + QString(12, 'x') +
                            "' is not a valid floating point value.");
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    QVERIFY2(boxSize.width() <= screen.width() && boxSize.height() <= screen.height(),
             qPrintable(QString("%1x%2").arg(boxSize.width()).arg(boxSize.height())));
  }

  // A refused text that begins with Hebrew or Arabic: the message still reads
  // left to right, in the box and in its details, and quotes the text as it is.
  void rightToLeftTextLeavesMessageLeftToRight() {
    const QString hebrew = QString::fromUtf8("אב 12");
    const QString message = "'" + hebrew + "' is not a valid floating point value.";
    const QString longMessage =
        "'" + hebrew + QString(300, 'x') + "' is not a valid floating point value.";
    for (const QString& shown : {message, longMessage}) {
      QString boxText, detailsText;
      Qt::LayoutDirection detailsDirection = Qt::LayoutDirectionAuto;
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        boxText = box->text();
        if (QPushButton* detailsButton = DetailsButton(box)) {
          QTest::mouseClick(detailsButton, Qt::LeftButton);
          if (QAbstractItemView* view = DetailsView(box)) {
            detailsText = DetailsText(view);
            detailsDirection = view->layoutDirection();
          }
        }
        box->button(QMessageBox::Ok)->click();
      });
      Application()->SetErrorBox(TApplication::ShowErrorBox);
      Application()->ReportError(orvalis::Exception(shown.left(shown.size() - 1).toStdString()));
      // The paragraph's direction, as a bidi layout finds it from the text.
      QVERIFY(!boxText.isRightToLeft());
      QVERIFY(boxText.contains("'" + hebrew));
      if (shown == longMessage) {
        QCOMPARE(detailsText, longMessage);
        QCOMPARE(detailsDirection, Qt::LeftToRight);
      }
    }
  }

  void hostileTextsAreQuotedFaithfully_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("NUL") << QString::fromUtf16(
        u"1\0"
        u"2",
        3);
    QTest::newRow("right to left") << QString::fromUtf16(u"אב 12");
    QTest::newRow("combining") << QString::fromUtf16(u"1̧́,5");
    QTest::newRow("markup") << "<b>12</b>";
    QTest::newRow("outside the basic plane") << QString::fromUtf16(u"🔥");
    QTest::newRow("apostrophes") << "'5'";
  }
  void hostileTextsAreQuotedFaithfully() {
    QFETCH(QString, text);
    SetBoxes("0", text, "1");
    QTest::mouseClick(Button("Button1"), Qt::LeftButton);
    QCOMPARE(Boxes(), (QStringList{"0", text, "1"}));
    QCOMPARE(errors_.messages, std::vector<std::string>{"'" + text.toStdString() +
                                                        "' is not a valid floating point value"});
  }

  void thousandsOfClicksLeaveNothingBehind() {
    CountingReporter errors;
    TForm1 form(errors);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Button1 fails (0 / 0) and Button2 succeeds with the text already in
    // its box, so neither changes a box.
    const QStringList boxes{"4,3", "0", "0"};
    form.Edit1->setText(boxes[0]);
    form.Edit2->setText(boxes[1]);
    form.Edit3->setText(boxes[2]);
    const std::uint16_t controlWord = X87ControlWord();
    const auto clicks = [&](int count) {
      for (int k = 0; k < count; ++k) {
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
      }
    };
    clicks(300);
    const long residentBefore = ResidentKiB();
    clicks(3000);
    const long residentAfter = ResidentKiB();
    QCOMPARE(errors.count, 3300);
    QCOMPARE((QStringList{form.Edit1->text(), form.Edit2->text(), form.Edit3->text()}), boxes);
    QCOMPARE(X87ControlWord(), controlWord);
    QCOMPARE(X87FaultFlags(), 0);
    // Another 3000 rounds of both clicks grow the process by less than a
    // megabyte: nothing is kept per click.
    QVERIFY2(residentAfter - residentBefore < 1024,
             qPrintable(QString("grew by %1 KiB").arg(residentAfter - residentBefore)));
  }

  // --- The shell. ----------------------------------------------------------------

  // The period rules are a table of the design's tests; here, one message
  // through each box.
  void errorBoxShowsMessageWithClosingPeriod() {
    QString caption, text;
    Application()->SetErrorBox([&](QWidget*, const QString& c, const QString& t, const QString&) {
      caption = c;
      text = t;
    });
    Application()->ReportError(orvalis::Exception("Value:"));
    QCOMPARE(caption, QString("Orvalis 2006_11_17 Verze 01"));
    QCOMPARE(text, QString("Value:."));
  }

  void errorBoxIsModalWithOneOkButtonAndFocusComesBack() {
    SetBoxes("0", "5", "0");
    Edit("Edit3")->setFocus(Qt::TabFocusReason);
    Edit("Edit3")->setSelection(0, 1);
    QString seen;
    // The real box: read it while it is open, then press its one button.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->buttons().size()) +
             "|" + box->buttons().front()->text() + "|" +
             QString::number(box->icon() == QMessageBox::Critical) + "|" +
             QString::number(box->windowModality() == Qt::ApplicationModal);
      QTest::keyClick(box, Qt::Key_Return);
    });
    Application()->SetErrorBox(TApplication::ShowErrorBox);
    Application()->ReportError(orvalis::EZeroDivide());
    QCOMPARE(seen,
             QString("Orvalis 2006_11_17 Verze 01|Floating point division by zero.|1|OK|1|1"));
    QTRY_COMPARE(QApplication::focusWidget(), Edit("Edit3"));
    QCOMPARE(Edit("Edit3")->selectedText(), QString("0"));
  }

  void lastResortBoxAndExitCodeOne() {
    QString caption, text;
    Application()->SetErrorBox([&](QWidget*, const QString& c, const QString& t, const QString&) {
      caption = c;
      text = t;
    });
    const int code =
        orvalis::RunShell(*Application(), orvalis::LaunchState::kNormal,
                          [](TApplication&) -> std::unique_ptr<QWidget> {
                            throw orvalis::EConvertError(orvalis::NotANumber("x").message);
                          });
    QCOMPARE(code, 1);
    QCOMPARE(caption, QString("Application Error"));
    QCOMPARE(text, QString("Exception EConvertError in module main_window_tests at 00000000.\n"
                           "'x' is not a valid floating point value."));
  }

  // Unlike the error box, the last-resort box ends "(x)" with a period.
  void lastResortBoxPeriodRule() {
    QString text;
    Application()->SetErrorBox(
        [&](QWidget*, const QString&, const QString& t, const QString&) { text = t; });
    Application()->ReportApplicationError(orvalis::Exception("(x)"));
    QCOMPARE(text.mid(text.indexOf('\n') + 1), QString("(x)."));
  }

  void closingTheWindowEndsWithExitCodeZero() {
    QTimer::singleShot(0, [] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "Form1" && window->isVisible()) window->close();
      }
    });
    form_.reset();
    const int code =
        orvalis::RunShell(*Application(), orvalis::LaunchState::kNormal,
                          [this](TApplication&) { return std::make_unique<TForm1>(errors_); });
    QCOMPARE(code, 0);
  }

  // The state the launcher asked for is the state the window shows in.
  void launchStateIsApplied() {
    using orvalis::LaunchState;
    for (const auto& [state, expected] :
         {std::pair{LaunchState::kNormal, Qt::WindowStates(Qt::WindowNoState)},
          std::pair{LaunchState::kMaximized, Qt::WindowStates(Qt::WindowMaximized)},
          std::pair{LaunchState::kMinimized, Qt::WindowStates(Qt::WindowMinimized)}}) {
      Qt::WindowStates shown = Qt::WindowActive;
      QTimer::singleShot(0, [&shown] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          if (window->objectName() != "Form1" || !window->isVisible()) continue;
          shown = window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized);
          window->close();
        }
      });
      form_.reset();
      QCOMPARE(
          orvalis::RunShell(*Application(), state,
                            [this](TApplication&) { return std::make_unique<TForm1>(errors_); }),
          0);
      QCOMPARE(shown, expected);
    }
  }

  void launchStateFromArguments() {
    using orvalis::LaunchState;
    using orvalis::RequestedLaunchState;
    QCOMPARE(RequestedLaunchState({"orvalis"}), LaunchState::kNormal);
    QCOMPARE(RequestedLaunchState({"orvalis", "-maximized"}), LaunchState::kMaximized);
    QCOMPARE(RequestedLaunchState({"orvalis", "-iconic"}), LaunchState::kMinimized);
  }

  // Qt's own texts in a Czech window under a Czech locale: the box's details
  // button and the edit boxes' context menu; English again under English.
  void qtTextsSpeakTheLocalesLanguage() {
    const auto texts = [this] {
      QStringList shown;
      QMessageBox box(QMessageBox::Critical, "", "", QMessageBox::Ok);
      box.setDetailedText("x");
      shown << DetailsButton(&box)->text();
      const std::unique_ptr<QMenu> menu(Edit("Edit1")->createStandardContextMenu());
      for (const QAction* action : menu->actions()) shown << action->text().remove('&');
      return shown.join('|');
    };
    QVERIFY(Application()->LoadQtTranslation(kCzech));
    const QString czech = texts();
    QVERIFY2(czech.contains(QString::fromUtf8("Ukázat podrobnosti")), qPrintable(czech));
    QVERIFY2(czech.contains(QString::fromUtf8("Kopírovat")), qPrintable(czech));
    QVERIFY2(czech.contains(QString::fromUtf8("Vybrat vše")), qPrintable(czech));
    Application()->LoadQtTranslation(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString english = texts();
    QVERIFY2(english.contains("Show Details"), qPrintable(english));
    QVERIFY2(english.contains("Copy"), qPrintable(english));
  }

  void applicationIdentity() {
    QCOMPARE(QCoreApplication::applicationName(), QString("Orvalis 2006_11_17 Verze 01"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString(orvalis::kVersion));
    // The installed desktop entry is cz.orvalis.Orvalis.desktop.
    QCOMPARE(QGuiApplication::desktopFileName(), QString("cz.orvalis.Orvalis"));
    const QImage icon =
        QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(icon, orvalis::ImageOf(orvalis::SpiralIcon()));
  }
};

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"

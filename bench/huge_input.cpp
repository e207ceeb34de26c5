// SPDX-License-Identifier: MIT
// The window with a huge text in a box, as a user meets it: the text pasted
// into the Q box, the window at rest with the caret blinking, a key press, a
// Tab, a click on ">>> Vypočti V" that refuses the text, its error box and
// the box's details; then many error boxes in a row. Prints "name value"
// lines for bench/huge_input.sh.
//   huge_input MEGABYTES
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tuple>

#include "ui/application.h"
#include "ui/main_window.h"

namespace {

double CpuSeconds() {
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long PeakKiB() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKiB() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  return statm.readAll().split(' ').value(1).toLong() * 4;
}

QMessageBox* OpenBox() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }

}  // namespace

int main(int argc, char* argv[]) {
  orvalis::TApplication application(argc, argv);
  const int megabytes = argc > 1 ? std::atoi(argv[1]) : 10;
  orvalis::TForm1 form(application);
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form)) return 1;
  const long restingKiB = ResidentKiB();
  const long restingPeakKiB = PeakKiB();

  // Pasted, as from another program; the clipboard is then let go.
  QElapsedTimer timer;
  {
    QApplication::clipboard()->setText("1" + QString(megabytes * 1'000'000, 'x'));
    form.Edit2->setFocus(Qt::TabFocusReason);
    timer.start();
    QTest::keyClick(form.Edit2, Qt::Key_V, Qt::ControlModifier);
    // With a screen reader listening, Qt hands it each key first and takes
    // the key back when it answers: each step waits for its own effect.
    if (!QTest::qWaitFor([&] { return form.Edit2->text().size() == megabytes * 1'000'000 + 1; },
                         30000)) {
      return 1;
    }
    std::printf("paste_ms %lld\n", timer.elapsed());
    QApplication::clipboard()->clear();
  }
  if (form.Edit2->text().size() != megabytes * 1'000'000 + 1) return 1;

  // At rest: the caret blinks, nothing else happens.
  const double cpuBefore = CpuSeconds();
  timer.restart();
  QTest::qWait(5000);
  std::printf("idle_cpu_percent %.2f\n",
              (CpuSeconds() - cpuBefore) / (timer.elapsed() / 1000.0) * 100);

  timer.restart();
  QTest::keyClick(form.Edit2, Qt::Key_End);
  QTest::keyClick(form.Edit2, Qt::Key_Z);
  if (!QTest::qWaitFor([&] { return form.Edit2->text().endsWith('z'); }, 30000)) return 1;
  std::printf("key_ms %.1f\n", timer.nsecsElapsed() / 2e6);
  timer.restart();
  QTest::keyClick(form.Edit2, Qt::Key_Tab);
  if (!QTest::qWaitFor([&] { return QApplication::focusWidget() != form.Edit2; }, 30000)) return 1;
  std::printf("tab_ms %lld\n", timer.elapsed());

  // The click that refuses the text, its box, and the box's details.
  application.SetErrorBox(orvalis::TApplication::ShowErrorBox);
  qint64 boxMs = -1, detailsMs = -1;
  double detailsCpuMs = -1;
  QTimer::singleShot(0, [&] {
    boxMs = timer.elapsed();
    QMessageBox* box = OpenBox();
    if (box == nullptr) return;
    // Whatever listens on the accessibility bus has had its look at the box.
    QTest::qWait(500);
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
      if (button == box->button(QMessageBox::Ok)) continue;
      QElapsedTimer details;
      details.start();
      const double cpuBefore = CpuSeconds();
      button->click();
      QApplication::processEvents();
      detailsMs = details.elapsed();
      // Then until the window is idle again: a quarter of a second in which
      // it used under 5 ms of processor time, as when the caret blinks. A
      // screen reader reading the details is answered in this time.
      for (double last = CpuSeconds(); details.elapsed() < 60000;) {
        QTest::qWait(250);
        const double now = CpuSeconds();
        if (now - last < 0.005) {
          detailsCpuMs = (last - cpuBefore) * 1000;
          break;
        }
        last = now;
      }
    }
    box->button(QMessageBox::Ok)->click();
  });
  timer.restart();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  std::printf("error_box_ms %lld\n", boxMs);
  std::printf("details_ms %lld\n", detailsMs);
  std::printf("details_cpu_ms %.0f\n", detailsCpuMs);
  std::printf("peak_growth_kib %ld\n", PeakKiB() - std::max(restingKiB, 0L));
  std::printf("resting_peak_kib %ld\n", restingPeakKiB);
  std::printf("text_bytes %d\n", megabytes * 1'000'000 + 1);

  // Over the whole text selected: a typed key, and the keypad's decimal key,
  // which types the decimal mark in its place.
  {
    const QString whole = form.Edit2->text();
    for (const auto& [name, key, modifiers] :
         {std::tuple{"typed_over_ms", Qt::Key_Z, Qt::KeyboardModifiers(Qt::NoModifier)},
          std::tuple{"keypad_over_ms", Qt::Key_Period,
                     Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
      form.Edit2->setText(whole);
      form.Edit2->setFocus(Qt::TabFocusReason);
      QTest::keyClick(form.Edit2, Qt::Key_A, Qt::ControlModifier);
      // The text put back is painted first, outside the measurement.
      QTest::qWait(1000);
      timer.restart();
      QTest::keyClick(form.Edit2, key, modifiers);
      if (!QTest::qWaitFor([&] { return form.Edit2->text().size() == 1; }, 60000)) return 1;
      std::printf("%s %lld\n", name, timer.elapsed());
    }
  }

  // Error boxes in a row, each closed as soon as it opens.
  form.Edit2->setText("5");
  form.Edit3->setText("0");
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QMessageBox* box = OpenBox()) box->button(QMessageBox::Ok)->click();
  });
  closer.start(0);
  long afterThousand = 0;
  for (int k = 1; k <= 10'000; ++k) {
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    if (k == 1'000) afterThousand = ResidentKiB();
  }
  std::printf("boxes_growth_kib %ld\n", ResidentKiB() - afterThousand);
  return 0;
}

// SPDX-License-Identifier: MIT
// The start-up baseline: a plain Qt Widgets program with one window of the
// calculator's size, three line edits and three buttons. Like the benchmark's
// build of orvalis, it ends once the window has first painted.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "ui/quit_after_first_paint.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setGeometry(192, 114, 447, 280);
  for (int row = 0; row < 3; ++row) {
    (new QLineEdit("0", &window))->setGeometry(88, 56 + 40 * row, 121, 21);
    (new QPushButton("Button", &window))->setGeometry(328, 56 + 40 * row, 89, 25);
  }
  orvalis::QuitAfterFirstPaint::Install(&window);
  window.show();
  return application.exec();
}

// SPDX-License-Identifier: MIT
// For the start-up benchmark only: ends the program once a widget has
// painted for the first time. orvalis and the benchmark's minimal window use
// the same, so both are timed to the same event.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace orvalis {

class QuitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

  // Watches every event of the application for the first paint.
  static void Install(QObject* owner) {
    QCoreApplication::instance()->installEventFilter(new QuitAfterFirstPaint(owner));
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                Qt::QueuedConnection);
      QCoreApplication::instance()->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace orvalis

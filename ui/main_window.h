// SPDX-License-Identifier: MIT
// The main window: three boxes (V, Q, dT), three buttons that compute one
// quantity from the other two, their labels, a heading, the formula picture
// and a credit line, at fixed places.
#pragma once

#include <QWidget>

#include "design/window_design.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace orvalis {

class ErrorReporter;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(ErrorReporter& errors, QWidget* parent = nullptr);

  // The controls; each also carries its name as its objectName.
  QLineEdit* Edit1;
  QPushButton* Button1;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  QLabel* Vzorec;
  QLabel* Label8;
  QLabel* Label9;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QPushButton* Button2;
  QPushButton* Button3;

  // The outer size the window opens with and keeps at least.
  static constexpr QPoint kPosition{design::kPosition.x, design::kPosition.y};
  static constexpr QSize kOuterSize{design::kOuterSize.width, design::kOuterSize.height};
  static constexpr QSize kMinimumOuterSize{design::kMinimumOuterSize.width,
                                           design::kMinimumOuterSize.height};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // V from Q and dT, Q from V and dT, dT from Q and V.
  void Button1Click();
  void Button2Click();
  void Button3Click();

  // The one way from a button to its handler. An error a handler raises ends
  // the handler and goes to the error reporter here, at the end of the
  // window's event dispatch: Qt does not let exceptions cross its event loop.
  void Dispatch(void (TForm1::*handler)());

  ErrorReporter& errors_;
};

}  // namespace orvalis

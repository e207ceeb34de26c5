// SPDX-License-Identifier: MIT
// The main window: three boxes (V, Q, dT), three buttons that compute one
// quantity from the other two, their labels, a heading, the formula picture
// and a credit line, at fixed places.
#pragma once

#include <QWidget>

#include <string_view>
#include <utility>
#include <vector>

#include "design/window_design.h"

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace orvalis {

class ErrorReporter;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm1(ErrorReporter& errors, QWidget* parent = nullptr);

  // The boxes and buttons; every control also carries its name as its
  // objectName, the labels and the picture only that.
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QPushButton* Button1;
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
  // The constructor's steps, in order.
  void SetUpWindow();
  QWidget* MakeClientArea();
  std::vector<std::pair<int, QWidget*>> CreateControls(QWidget* client);
  void NameBoxesForScreenReaders(const QWidget* client);
  void SetUpKeys(std::vector<std::pair<int, QWidget*>> tabOrder);
  void PlaceWindow();

  // Computes the binding's quantity from its two boxes into its box.
  void Click(const design::Binding& binding);

  // The one way from a button to its handler. An error the handler raises
  // ends it and goes to the error reporter here, at the end of the window's
  // event dispatch: Qt does not let exceptions cross its event loop.
  void Dispatch(const design::Binding& binding);

  QLineEdit* Box(std::string_view name) const;

  ErrorReporter& errors_;
};

}  // namespace orvalis

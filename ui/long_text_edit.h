// SPDX-License-Identifier: MIT
// The window's edit box: a QLineEdit that takes text of any length and
// stays responsive with megabytes in it.
//
// Up to kLongText characters it is a QLineEdit like any other. QLineEdit
// lays out and shapes its whole text for every paint, key press and caret
// blink: seconds and hundreds of megabytes of work for a pasted 10 MB. Beyond
// kLongText the box therefore hides the text from QLineEdit's display
// (NoEcho) and paints it itself, laying out only the characters in view. The
// text, the caret, the selection and editing stay QLineEdit's own; copying,
// which QLineEdit refuses for hidden text, is done here. What a long text
// loses: undo, and the text for screen readers.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QTextLayout>

#include <memory>

#include "design/text_window.h"

namespace orvalis {

class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  // From this many characters on, the box paints the text itself.
  static constexpr qsizetype kLongText = static_cast<qsizetype>(design::kQtLongText);

  explicit TEdit(const QString& text, QWidget* parent = nullptr);

  // Whether the box holds a long text, painted by the box itself.
  bool showsLongText() const { return echoMode() == QLineEdit::NoEcho; }

  // Types `text` in place of the selection, or at the caret, as a key
  // would: over or into a long text, as cheaply as a key.
  void Type(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The characters in view, laid out, and where the layout's origin is.
  struct View {
    std::unique_ptr<QTextLayout> layout;
    QPointF origin;
    qsizetype first = 0;  // the text's index of the layout's first character
  };
  View LayOutView();
  qsizetype PositionAt(const QPoint& point);

  // Shows a text of `length` characters the way its length calls for.
  void FollowLength(qsizetype length);
  void CopySelection();
  // Puts `replacement` in place of the selection, or at the caret. Where the
  // text is or becomes long, this is the box's own work: QLineEdit keeps a
  // record per character inserted or removed, for undo, which for megabytes
  // costs seconds and hundreds of megabytes. Returns whether it did so;
  // otherwise QLineEdit is to do it, as always.
  bool ReplaceIfLong(const QString& replacement);

  // The first character in view of a long text: the box scrolls it to keep
  // the caret in view.
  qsizetype first_ = 0;
  // The start of a selection made with the mouse.
  qsizetype anchor_ = 0;
};

}  // namespace orvalis

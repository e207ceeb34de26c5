// SPDX-License-Identifier: MIT
#include "ui/long_text_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace orvalis {

namespace {

// QLineEdit's own margins inside its contents rectangle.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Never start a view between the two halves of a surrogate pair.
qsizetype AtCharacterStart(const QString& text, qsizetype index) {
  // An index at either end of the text splits nothing and is left alone; one before a low
  // surrogate steps back to its high half.
  if (index > 0 && index < text.size() && text.at(index).isLowSurrogate()) --index;
  return index;
}

}  // namespace

TEdit::TEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
  connect(this, &QLineEdit::textChanged, this,
          [this](const QString& now) { FollowLength(now.size()); });
  // The base constructor set the text before the connection existed, so the first length is
  // followed by hand.
  FollowLength(text.size());
}

// NoEcho leaves QLineEdit an empty display text to lay out, while text() still returns the whole.
void TEdit::FollowLength(qsizetype length) {
  const QLineEdit::EchoMode mode = length >= kLongText ? QLineEdit::NoEcho : QLineEdit::Normal;
  if (echoMode() != mode) setEchoMode(mode);
}

// Replaces the selection, or inserts at the caret, when the text is long before or after the edit.
// False means that nothing was changed and the caller should let QLineEdit do the edit.
bool TEdit::ReplaceIfLong(const QString& replacement) {
  // selectionStart() is -1 without a selection, so the caret stands in for it.
  const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
  const qsizetype removed = selectionLength();
  const qsizetype length = text().size() - removed + replacement.size();
  if (isReadOnly() || (!showsLongText() && length < kLongText)) return false;
  QString replaced = text();
  replaced.replace(start, removed, replacement);
  // The display is the box's own before QLineEdit sees a long new text; a
  // short one QLineEdit shows once the box holds it (textChanged), never
  // while it still holds the long one, which it would lay out whole.
  if (length >= kLongText) FollowLength(length);
  setText(replaced);
  // setText leaves the caret at the end. Replacing 3 characters at 10 with 5 puts it at 15, behind
  // the new text.
  setCursorPosition(static_cast<int>(start + replacement.size()));
  return true;
}

void TEdit::Type(const QString& text) {
  if (!ReplaceIfLong(text)) insert(text);
}

// QLineEdit's own copy() does nothing unless the echo mode is Normal, so a long text needs this
// one. Without a selection the clipboard keeps what it has.
void TEdit::CopySelection() {
  if (hasSelectedText()) QGuiApplication::clipboard()->setText(selectedText());
}

// Lays out only a slice of the text around the caret, so the cost follows the box's width and not
// the text's length. It moves first_, the scroll position kept between calls, as far as the caret
// needs to be in view.
TEdit::View TEdit::LayOutView() {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect area =
      style()
          ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
          .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
  const QString whole = text();
  const qsizetype cursor = cursorPosition();
  // No character is narrower than a pixel but those that join another; twice
  // the width in characters fills any view.
  const qsizetype span = 2 * std::max(area.width(), 1) + 16;
  const QFontMetrics metrics = fontMetrics();
  // Both max calls matter: one avoids a division by zero, the other keeps the step back at one
  // character or more.
  const qsizetype caretBack =
      std::max<qsizetype>(area.width() / std::max(metrics.averageCharWidth(), 1), 1);
  if (cursor < first_) first_ = cursor;
  // A caret far to the right might lie outside the slice, where it has no x position. With a width
  // of 200 and an average character of 8, span is 416 and caretBack 25: a caret at 1000 moves
  // first_ from 0 to 975.
  if (cursor > first_ + span / 2) first_ = cursor - caretBack;
  // The text may have become shorter since the last call, leaving first_ past its end.
  first_ = AtCharacterStart(whole, std::clamp<qsizetype>(first_, 0, whole.size()));

  View view;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Kept with the layout made from it, since first_ may move on below, even in the last pass.
    view.first = first_;
    view.layout = std::make_unique<QTextLayout>(whole.mid(first_, span), font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // Left to itself, the direction would depend on the characters that happen to be in the slice.
    option.setTextDirection(Qt::LeftToRight);
    view.layout->setTextOption(option);
    view.layout->beginLayout();
    view.layout->createLine();
    view.layout->endLayout();
    const QTextLine line = view.layout->lineAt(0);
    const qreal caretX = line.cursorToX(static_cast<int>(cursor - first_));
    if (caretX <= area.width() || cursor == first_) break;
    // The caret lies beyond the right edge: drop the characters that cover
    // the overshoot, so the caret stands at the right edge.
    const int overshoot = line.xToCursor(caretX - area.width(), QTextLine::CursorOnCharacter);
    // The extra one drops the character that straddles the overshoot. With 8-pixel characters, a
    // width of 200 and the caret at 230, x 30 falls on character 3; dropping 4 brings the caret to
    // 198. first_ never passes the caret.
    first_ = AtCharacterStart(whole, std::min(first_ + overshoot + 1, cursor));
  }
  view.origin = QPointF(area.left(), area.top() + (area.height() - metrics.height()) / 2.0);
  return view;
}

// Uses the same layout as painting, so a click finds the character drawn under it; the index
// within the slice becomes one in the whole text.
qsizetype TEdit::PositionAt(const QPoint& point) {
  const View view = LayOutView();
  const int inView = view.layout->lineAt(0).xToCursor(point.x() - view.origin.x());
  return std::min(view.first + inView, text().size());
}

void TEdit::paintEvent(QPaintEvent* event) {
  if (!showsLongText()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

  const View view = LayOutView();
  QList<QTextLayout::FormatRange> selection;
  if (hasSelectedText()) {
    // Selection in slice coordinates, cut to the slice: with view.first 975, a selection from 900
    // to 1000 becomes 0 to 25. One wholly outside gives start >= end and is not drawn.
    const qsizetype start = std::max(selectionStart() - view.first, qsizetype{0});
    const qsizetype end = std::min(selectionEnd() - view.first, view.layout->text().size());
    if (start < end) {
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(start);
      range.length = static_cast<int>(end - start);
      range.format.setBackground(palette().brush(QPalette::Highlight));
      range.format.setForeground(palette().brush(QPalette::HighlightedText));
      selection.append(range);
    }
  }
  painter.setPen(palette().color(QPalette::Text));
  // The slice can be wider than the box; the clip keeps it off the frame.
  painter.setClipRect(contentsRect());
  view.layout->draw(&painter, view.origin, selection);
  if (hasFocus()) {
    const int inView = static_cast<int>(cursorPosition() - view.first);
    view.layout->drawCursor(&painter, view.origin, inView,
                            style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
  }
}

// Paste is tried at any length, since it can make a short text long; the other branches act on a
// long text only. What is not done here goes to QLineEdit.
void TEdit::keyPressEvent(QKeyEvent* event) {
  bool done = false;
  if (event->matches(QKeySequence::Paste)) {
    done = ReplaceIfLong(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
  } else if (showsLongText() && event->matches(QKeySequence::Copy)) {
    CopySelection();
    done = true;
  } else if (showsLongText() && event->matches(QKeySequence::Cut)) {
    CopySelection();
    ReplaceIfLong(QString());
    done = true;
  } else if (showsLongText() && hasSelectedText()) {
    // Typing over a selection, or erasing it.
    const QString typed = event->text();
    // The keypad's Delete counts as the plain key; with Ctrl or Shift held, the key is left to
    // QLineEdit.
    const bool erase = (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) &&
                       (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (erase) {
      done = ReplaceIfLong(QString());
    } else if (!typed.isEmpty() && typed.at(0).isPrint()) {
      // A key whose text is empty or starts with a control character, such as Enter, does not
      // replace the selection.
      done = ReplaceIfLong(typed);
    }
  }
  if (done) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEdit::mousePressEvent(QMouseEvent* event) {
  if (!showsLongText() || event->button() != Qt::LeftButton) {
    QLineEdit::mousePressEvent(event);
    return;
  }
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const qsizetype position = PositionAt(event->position().toPoint());
  if ((event->modifiers() & Qt::ShiftModifier) != 0) {
    // Shift extends from the end of the selection opposite the caret: with 10 to 20 selected and
    // the caret at 10, the anchor is 20.
    const qsizetype anchor =
        hasSelectedText()
            ? (cursorPosition() == selectionStart() ? selectionEnd() : selectionStart())
            : cursorPosition();
    anchor_ = anchor;
    // The length may be negative, which puts the caret at the front: anchor 20 and position 5 give
    // -15, selecting 5 to 20.
    setSelection(static_cast<int>(anchor), static_cast<int>(position - anchor));
  } else {
    // Remembered for mouseMoveEvent, which selects from here to the pointer.
    anchor_ = position;
    setCursorPosition(static_cast<int>(position));
  }
  event->accept();
}

void TEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!showsLongText() || (event->buttons() & Qt::LeftButton) == 0) {
    QLineEdit::mouseMoveEvent(event);
    return;
  }
  const qsizetype position = PositionAt(event->position().toPoint());
  // Measured from the fixed anchor each time, so a drag can turn back past its starting point.
  setSelection(static_cast<int>(anchor_), static_cast<int>(position - anchor_));
  event->accept();
}

void TEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!showsLongText()) {
    QLineEdit::mouseDoubleClickEvent(event);
    return;
  }
  // A text of this length is no number: a double click takes all of it.
  selectAll();
  event->accept();
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
  // X11's middle button pastes the primary selection at the caret.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
      rect().contains(event->position().toPoint()) &&
      ReplaceIfLong(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
    // Returning here keeps QLineEdit from pasting the same text a second time.
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  // Copying and cutting a long text are the box's own; pasting first checks
  // the length the text will have.
  for (QAction* action : menu->actions()) {
    // The object name identifies the action whatever language its text is in.
    const QString name = action->objectName();
    if (name == "edit-paste") {
      // Removes Qt's own paste slot, or one click would paste twice.
      action->disconnect();
      connect(action, &QAction::triggered, this, [this] {
        if (!ReplaceIfLong(QGuiApplication::clipboard()->text(QClipboard::Clipboard))) paste();
      });
    } else if (showsLongText() && (name == "edit-copy" || name == "edit-cut")) {
      action->disconnect();
      // Qt disables copy and cut outside Normal echo mode, so their state is set again from the
      // selection.
      action->setEnabled(hasSelectedText() && (name == "edit-copy" || !isReadOnly()));
      connect(action, &QAction::triggered, this, [this, cut = name == "edit-cut"] {
        CopySelection();
        if (cut) ReplaceIfLong(QString());
      });
    } else if (showsLongText() && name == "edit-delete") {
      action->disconnect();
      connect(action, &QAction::triggered, this, [this] { ReplaceIfLong(QString()); });
    }
  }
  // exec() returns once the menu has closed, so the menu outlives its use and is then deleted.
  menu->exec(event->globalPos());
}

}  // namespace orvalis

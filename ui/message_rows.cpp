// SPDX-License-Identifier: MIT
#include "ui/message_rows.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QHeaderView>


#include <string_view>
#include <utility>

#include "design/message_shortening.h"
#include "design/window_design.h"

namespace orvalis {

// Cuts a message into rows once, as a table of start offsets, and serves each row to a one-column
// table as a slice of the stored string. The view owns the model as a member and sizes its rows
// and column from row 0 alone. The offsets are computed from message_, not from the moved-from
// parameter, so message_ must stay declared before starts_.
MessageRows::MessageRows(QString message, QObject* parent)
    : QAbstractListModel(parent),
      message_(std::move(message)),
      starts_(design::DetailsRowStarts(
          std::u16string_view(reinterpret_cast<const char16_t*>(message_.utf16()),
                              static_cast<std::size_t>(message_.size())))) {}

int MessageRows::rowCount(const QModelIndex& parent) const {
  // The last entry of starts_ is an end mark, not a row: starts {0, 80, 130} make two rows. A list
  // has no children, hence 0 under a valid parent.
  return parent.isValid() ? 0 : static_cast<int>(starts_.size() - 1);
}

QVariant MessageRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  // With those starts, row 1 is mid(80, 50); the end mark lets the last row use the same
  // subtraction.
  return message_.mid(static_cast<qsizetype>(starts_[row]),
                      static_cast<qsizetype>(starts_[row + 1] - starts_[row]));
}

MessageRowsView::MessageRowsView(const QString& message, QWidget* parent)
    : QTableView(parent), rows_(message, this) {
  setModel(&rows_);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(false);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setLayoutDirection(Qt::LeftToRight);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab then moves the focus out of the table instead of from cell to cell.
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setAccessibleName(QString::fromUtf8(design::kDetailsButton.data(),
                                      static_cast<qsizetype>(design::kDetailsButton.size())));
  // Every row is one line as high and, but for the last, as wide as the
  // first: measured once, where measuring each would lay out the whole
  // message.
  if (rows_.rowCount() > 0) {
    const QSize first = sizeHintForIndex(rows_.index(0));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(first.height());
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(0, first.width());
  }
}

void MessageRowsView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    // Handled before the base class, whose own copy takes just the current cell.
    QApplication::clipboard()->setText(rows_.message());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace orvalis

// SPDX-License-Identifier: MIT
#include "ui/message_rows.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <string_view>

#include "design/message_shortening.h"
#include "design/window_design.h"

namespace orvalis {

MessageRows::MessageRows(QString message, QObject* parent)
    : QAbstractListModel(parent), message_(std::move(message)) {
  const std::u16string_view whole(reinterpret_cast<const char16_t*>(message_.utf16()),
                                  static_cast<std::size_t>(message_.size()));
  for (std::size_t start = 0; start < whole.size(); start = design::DetailsRowEnd(whole, start)) {
    starts_.push_back(static_cast<qsizetype>(start));
  }
  starts_.push_back(message_.size());
}

int MessageRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(starts_.size() - 1);
}

QVariant MessageRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const auto row = static_cast<std::size_t>(index.row());
  return message_.mid(starts_[row], starts_[row + 1] - starts_[row]);
}

MessageRowsView::MessageRowsView(const QString& message, QWidget* parent)
    : QListView(parent), rows_(message, this) {
  // Every row one line of the same height: the view measures one and lays
  // out none of the rest.
  setUniformItemSizes(true);
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLayoutDirection(Qt::LeftToRight);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAccessibleName(QString::fromUtf8(design::kDetailsButton.data(),
                                      static_cast<qsizetype>(design::kDetailsButton.size())));
  setModel(&rows_);
}

void MessageRowsView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(rows_.message());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

}  // namespace orvalis

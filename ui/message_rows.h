// SPDX-License-Identifier: MIT
// The whole of a long message in the error box's details: a list of its
// rows, of which only those in sight are laid out and drawn, and only those
// asked for are made into text (a screen reader asks for a few). A text view
// laid out a message of 10 MB whole, for seconds after it was shown.
#pragma once

#include <QAbstractListModel>
#include <QTableView>
#include <QString>

#include <vector>

namespace orvalis {

// The message's rows, as the design cuts them.
class MessageRows : public QAbstractListModel {
  Q_OBJECT

 public:
  MessageRows(QString message, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  const QString& message() const { return message_; }

 private:
  QString message_;
  // Where each row starts, and past the last one the message's end.
  std::vector<std::size_t> starts_;
};

// The view of the rows: a table of one column and rows of one height, which
// it places by arithmetic, left to right whatever the message quotes; Ctrl+C
// copies the whole message.
class MessageRowsView : public QTableView {
  Q_OBJECT

 public:
  MessageRowsView(const QString& message, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MessageRows rows_;
};

}  // namespace orvalis

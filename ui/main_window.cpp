// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/conversions.h"
#include "design/formula_picture.h"
#include "design/layout_scaling.h"
#include "design/window_design.h"
#include "platform/regional_settings.h"
#include "ui/error_reporter.h"
#include "ui/exceptions.h"
#include "ui/long_text_edit.h"
#include "ui/picture_image.h"

namespace orvalis {

namespace {

QFont WindowFont(double dotsPerInch) {
  QFont font;
  // Where MS Sans Serif is missing, its stand-in; then any sans-serif.
  const auto family = [](std::string_view face) {
    return QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  };
  font.setFamilies({family(design::kFontFace), family(design::kFallbackFontFace)});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(design::WindowFontPixels(qRound(dotsPerInch)));
  return font;
}

// The height of a line of text, as the text "0" measures in this font.
int TextHeight(const QFont& font) { return QFontMetrics(font).height(); }

// A control's box in the design's table, scaled to the window font.
QRect ScaledBox(const QRect& designBox, int textHeight) {
  const design::Box box = design::ScaledBox(
      {designBox.left(), designBox.top(), designBox.width(), designBox.height()}, textHeight);
  return QRect(box.left, box.top, box.width, box.height);
}

// Places the controls of the design table on the client area, scaled by the
// window font's text height.
class Placer {
 public:
  Placer(QWidget* client, int textHeight) : client_(client), textHeight_(textHeight) {}

  QLabel* Label(const char* name, const QString& text, QRect designBox, int designFontPixels = 0) {
    auto* label = new QLabel(text, client_);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (designFontPixels != 0) {
      QFont font = client_->font();
      font.setPixelSize(design::ScaledLabelFontPixels(designFontPixels, textHeight_));
      label->setFont(font);
    }
    // A label fits its box to its text and keeps its top-left corner.
    label->move(ScaledBox(designBox, textHeight_).topLeft());
    label->adjustSize();
    return label;
  }

  QLineEdit* Edit(const char* name, QRect designBox) {
    auto* edit = new TEdit("0", client_);
    edit->setObjectName(name);
    // Any text of any length, not the 32767 characters Qt allows by default.
    edit->setMaxLength(std::numeric_limits<int>::max());
    QRect box = ScaledBox(designBox, textHeight_);
    box.setHeight(TextHeight(edit->font()) + design::kEditExtraHeight);
    edit->setGeometry(box);
    return edit;
  }

  QPushButton* Button(const char* name, const QString& text, QRect designBox) {
    auto* button = new QPushButton(text, client_);
    button->setObjectName(name);
    // Enter clicks a focused button; the default frame shows only with focus.
    button->setAutoDefault(true);
    button->setGeometry(ScaledBox(designBox, textHeight_));
    return button;
  }

  QLabel* Picture(const char* name, const QImage& picture, QRect designBox) {
    auto* image = new QLabel(client_);
    image->setObjectName(name);
    // At its own size in the top-left corner; the rest shows the background.
    image->setPixmap(QPixmap::fromImage(picture));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image->setGeometry(ScaledBox(designBox, textHeight_));
    return image;
  }

 private:
  QWidget* client_;
  int textHeight_;
};

// Takes the window system's frame off the outer sizes once the frame is
// known: the window opens 447 × 280 and keeps at least 440 × 280, frame and
// title bar included. Without a window manager there is no frame to take off.
class OuterSizeFitter : public QObject {
 public:
  explicit OuterSizeFitter(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == window_ &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
      const QSize frame = window_->frameGeometry().size() - window_->size();
      if (!frame.isEmpty()) {
        window_->removeEventFilter(this);
        window_->setMinimumSize(TForm1::kMinimumOuterSize - frame);
        if (!window_->isMaximized() && !window_->isMinimized()) {
          window_->resize(TForm1::kOuterSize - frame);
          window_->move(TForm1::kPosition);
        }
        deleteLater();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* window_;
};

// The area the controls cover, from the client area's top-left corner.
QSize CoveredArea(const QWidget* client) {
  QRect covered;
  for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    covered |= control->geometry();
  }
  return QSize(covered.right() + 1, covered.bottom() + 1);
}

}  // namespace

namespace {

// A direct child of `client` by its name in the design.
template <typename T>
T* ChildNamed(const QWidget* client, std::string_view name) {
  return client->findChild<T*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                               Qt::FindDirectChildrenOnly);
}

}  // namespace

TForm1::TForm1(ErrorReporter& errors, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      errors_(errors) {
  SetUpWindow();
  QWidget* client = MakeClientArea();
  const std::vector<std::pair<int, QWidget*>> tabOrder = CreateControls(client);
  NameBoxesForScreenReaders(client);
  SetUpKeys(tabOrder);
  for (const design::Binding& binding : design::kBindings) {
    connect(ChildNamed<QPushButton>(client, binding.button), &QPushButton::clicked, this,
            [this, &binding] { Dispatch(binding); });
  }
  PlaceWindow();
  // The first control in tab order, with its "0" selected so typing replaces it.
  Edit1->setFocus(Qt::TabFocusReason);
  Edit1->selectAll();
}

void TForm1::SetUpWindow() {
  setObjectName("Form1");
  setWindowTitle(
      QString::fromUtf8(design::kCaption.data(), static_cast<qsizetype>(design::kCaption.size())));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  const QScreen* display = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  setFont(WindowFont(display != nullptr ? display->logicalDotsPerInchY() : 96.0));
}

// The controls sit on a client area that scrolls when the window is smaller
// than the area they cover, and stay at the top-left when larger.
QWidget* TForm1::MakeClientArea() {
  auto* scrollArea = new QScrollArea(this);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->setFocusPolicy(Qt::NoFocus);
  scrollArea->setBackgroundRole(QPalette::Button);
  scrollArea->viewport()->setBackgroundRole(QPalette::Button);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea);
  auto* client = new QWidget;
  client->setBackgroundRole(QPalette::Button);
  // On the window from the start, so every control measures in the window font.
  scrollArea->setWidget(client);
  return client;
}

// The controls of the design, in its order; each named member points to its
// control. Returns the controls that take the focus, with their places in
// tab order.
std::vector<std::pair<int, QWidget*>> TForm1::CreateControls(QWidget* client) {
  Placer place(client, TextHeight(font()));
  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const design::Control& control : design::kControls) {
    const QString text =
        QString::fromUtf8(control.text.data(), static_cast<qsizetype>(control.text.size()));
    const QRect box(control.box.left, control.box.top, control.box.width, control.box.height);
    const std::string name(control.name);
    QWidget* widget = nullptr;
    switch (control.kind) {
      case design::ControlKind::kLabel:
        widget = place.Label(name.c_str(), text, box, control.fontPixels);
        break;
      case design::ControlKind::kEdit: widget = place.Edit(name.c_str(), box); break;
      case design::ControlKind::kButton: widget = place.Button(name.c_str(), text, box); break;
      case design::ControlKind::kPicture:
        widget = place.Picture(name.c_str(), ImageOf(FormulaPicture()), box);
        widget->setAccessibleName(text);
        break;
    }
    if (control.tabOrder) tabOrder.emplace_back(*control.tabOrder, widget);
  }
  client->resize(CoveredArea(client));
  Edit1 = ChildNamed<QLineEdit>(client, "Edit1");
  Edit2 = ChildNamed<QLineEdit>(client, "Edit2");
  Edit3 = ChildNamed<QLineEdit>(client, "Edit3");
  Button1 = ChildNamed<QPushButton>(client, "Button1");
  Button2 = ChildNamed<QPushButton>(client, "Button2");
  Button3 = ChildNamed<QPushButton>(client, "Button3");
  return tabOrder;
}

// Screen readers name each box by its label, with its unit.
void TForm1::NameBoxesForScreenReaders(const QWidget* client) {
  for (const design::QuantityControls& quantity : design::kQuantityControls) {
    auto* edit = ChildNamed<QLineEdit>(client, quantity.edit);
    ChildNamed<QLabel>(client, quantity.label)->setBuddy(edit);
    edit->setAccessibleName(QString::fromUtf8(
        quantity.accessibleName.data(), static_cast<qsizetype>(quantity.accessibleName.size())));
  }
}

// Tab goes round the controls in the design's order; the buttons' arrow
// keys and the boxes' keys go through eventFilter.
void TForm1::SetUpKeys(std::vector<std::pair<int, QWidget*>> tabOrder) {
  std::sort(tabOrder.begin(), tabOrder.end());
  for (std::size_t k = 1; k < tabOrder.size(); ++k) {
    setTabOrder(tabOrder[k - 1].second, tabOrder[k].second);
  }
  for (QPushButton* button : {Button1, Button2, Button3}) button->installEventFilter(this);
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->installEventFilter(this);
}

// Outer sizes; where the window system adds a frame, it comes off once the
// frame is known.
void TForm1::PlaceWindow() {
  move(kPosition);
  resize(kOuterSize);
  setMinimumSize(kMinimumOuterSize);
  new OuterSizeFitter(this);
}

namespace {

// Puts the result in place of the box's whole text, unless it is that text
// already: then caret and selection stay as they are. A failed conversion
// raises its error instead, and no box changes.
void WriteResult(QLineEdit* box, ConversionOutcome outcome) {
  if (outcome.error) Raise(std::move(*outcome.error));
  const QString text = QString::fromStdString(outcome.text);
  if (box->text() != text) box->setText(text);
}

std::string TextOf(const QLineEdit* box) { return box->text().toStdString(); }

bool IsKeypadDecimal(const QKeyEvent& key) {
  return (key.modifiers() & Qt::KeypadModifier) != 0 &&
         (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}

}  // namespace

QLineEdit* TForm1::Box(std::string_view name) const {
  return findChild<QLineEdit*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

// Reads the two boxes, converts, and only then writes the result or raises
// the error: the texts read are let go first, so a box of megabytes is not
// held twice while the error is made.
void TForm1::Click(const design::Binding& binding) {
  ConversionOutcome outcome = Convert(binding.quantity, TextOf(Box(binding.firstSource)),
                                      TextOf(Box(binding.secondSource)), DecimalMark());
  WriteResult(Box(binding.target), std::move(outcome));
}

void TForm1::Dispatch(const design::Binding& binding) {
  try {
    Click(binding);
  } catch (const Exception& error) {
    errors_.ReportError(error);
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (qobject_cast<QPushButton*>(watched) != nullptr) {
      // Arrow keys on a button move the focus along the tab order.
      if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
        return focusNextPrevChild(true);
      if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) return focusNextPrevChild(false);
    } else if (auto* box = qobject_cast<TEdit*>(watched); box != nullptr && IsKeypadDecimal(*key)) {
      // The keypad's decimal key types the decimal mark, whatever character
      // the keyboard layout gives it.
      const char32_t mark = DecimalMark();
      box->Type(QString::fromUcs4(&mark, 1));
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvalis

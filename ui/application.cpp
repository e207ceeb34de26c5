// SPDX-License-Identifier: MIT
#include "ui/application.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QLayout>
#include <QTextEdit>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "core/errors.h"
#include "design/last_resort_box.h"
#include "design/message_shortening.h"
#include "design/spiral_icon.h"
#include "design/window_design.h"
#include "generated/orvalis_version.h"
#include "platform/regional_settings.h"
#include "ui/message_rows.h"
#include "ui/picture_image.h"

namespace orvalis {

const char* const TApplication::kTitle = design::kTitle.data();

namespace {

std::u16string_view Utf16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// From this size on, memory blocks are mapped and unmapped on their own.
constexpr int kLargeBlock = 1 << 20;

// The message's own words read left to right whatever the text it quotes
// holds: a text that begins with Hebrew or Arabic would otherwise make the
// whole paragraph right to left, quotes and full stop misplaced. A
// left-to-right mark in front settles the direction and shows nothing.
QString LeftToRight(const QString& text) {
  return text.isRightToLeft() ? QChar(0x200E) + text : text;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), errorBox_(ShowErrorBox) {
#ifdef __GLIBC__
  // A text of megabytes in a box passes through several buffers of its size
  // (the box, the conversion's copy, the message, the error box's details).
  // glibc would serve each from the heap once a large block has been freed,
  // and keep the heap; a fixed threshold gives every such buffer back to the
  // system when it is freed.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
  // The title is the application's name; no display name is set, so Qt adds
  // nothing to the window's caption.
  setApplicationName(QString::fromUtf8(kTitle));
  setApplicationVersion(kVersion);
  // The desktop entry, and so the menu's name and icon, that this window is.
  setDesktopFileName(ORVALIS_APP_ID);
  setWindowIcon(QIcon(QPixmap::fromImage(ImageOf(SpiralIcon()))));
  setQuitOnLastWindowClosed(true);
  LoadQtTranslation(QLocale());
}

bool TApplication::LoadQtTranslation(const QLocale& locale) {
  removeTranslator(&qtTranslation_);
  const bool found = qtTranslation_.load(locale, "qtbase", "_",
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (found) installTranslator(&qtTranslation_);
  return found;
}

void TApplication::ShowErrorBox(QWidget* owner, const QString& caption, const QString& text,
                                const QString& wholeText) {
  QMessageBox box(QMessageBox::Critical, caption, LeftToRight(text), QMessageBox::Ok, owner);
  // The text quotes what the user typed: never read it as markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.setDefaultButton(QMessageBox::Ok);
  if (!wholeText.isEmpty()) {
    // The box makes its details button and area for any details text; in
    // the area, a view of the message's rows takes the place of the text
    // view, which stays behind hidden for the box's own use. QMessageBox
    // offers no public way to put another widget there: its details are a
    // text edit that lays out the whole text, seconds at 10 MB. Building a
    // box of our own would lose what QMessageBox gives the platform (the
    // style's icon and button order, the translated "Show Details...", its
    // accessible role); so the view is swapped in, and should a later Qt
    // lay the box out otherwise, the box keeps its own details view.
    box.setDetailedText(QStringLiteral(" "));
    auto* textView = box.findChild<QTextEdit*>();
    QLayout* area = textView != nullptr ? textView->parentWidget()->layout() : nullptr;
    if (area != nullptr) {
      delete area->replaceWidget(textView, new MessageRowsView(wholeText));
      textView->hide();
    }
    for (auto* button : box.findChildren<QPushButton*>()) {
      // Enter goes on pressing OK after the details are opened or closed.
      if (button != box.button(QMessageBox::Ok)) button->setAutoDefault(false);
    }
  }
  box.exec();
}

void TApplication::ReportError(const Exception& error) {
  const QPointer<QWidget> active = activeWindow();
  const QPointer<QWidget> focused = focusWidget();
  const QString message = error.MessageWithClosingPeriod();
  if (!design::IsShortened(Utf16(message))) {
    errorBox_(active, QString::fromUtf8(kTitle), message, QString());
  } else {
    const std::u16string shown = design::ShownMessage(Utf16(message));
    errorBox_(active, QString::fromUtf8(kTitle),
              QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size())), message);
  }
  if (active != nullptr) active->activateWindow();
  // Not a keyboard focus change: a box's text keeps its caret and selection.
  if (focused != nullptr) focused->setFocus(Qt::ActiveWindowFocusReason);
}

void TApplication::ReportApplicationError(const Exception& error) {
  const std::string module = QFileInfo(applicationFilePath()).fileName().toStdString();
  const std::string text = design::LastResortText(error.kindName(), module, error.message());
  errorBox_(nullptr,
            QString::fromUtf8(design::kLastResortCaption.data(),
                              static_cast<qsizetype>(design::kLastResortCaption.size())),
            QString::fromStdString(text), QString());
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const Exception& error) {
    ReportError(error);
  } catch (const std::exception& error) {
    ReportError(Exception(error.what()));
  }
  return true;
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) RefreshDecimalMark();
  return QApplication::event(event);
}

LaunchState RequestedLaunchState(const QStringList& arguments) {
  if (arguments.contains("-maximized")) return LaunchState::kMaximized;
  if (arguments.contains("-iconic")) return LaunchState::kMinimized;
  return LaunchState::kNormal;
}

int RunShell(TApplication& application, LaunchState launchState,
             const std::function<std::unique_ptr<QWidget>(TApplication&)>& createMainWindow) {
  try {
    const std::unique_ptr<QWidget> window = createMainWindow(application);
    switch (launchState) {
      case LaunchState::kMaximized: window->showMaximized(); break;
      case LaunchState::kMinimized: window->showMinimized(); break;
      case LaunchState::kNormal: window->show(); break;
    }
    return application.exec();
  } catch (const Exception& error) {
    application.ReportApplicationError(error);
  } catch (const std::exception& error) {
    application.ReportApplicationError(Exception(error.what()));
  }
  return 1;
}

}  // namespace orvalis

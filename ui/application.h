// SPDX-License-Identifier: MIT
// The application shell: the title and icon, the error box, the regional
// settings, and the run from start-up to exit code.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <exception>
#include <functional>
#include <memory>

#include "design/window_design.h"
#include "ui/error_reporter.h"

namespace orvalis {

class TApplication : public QApplication, public ErrorReporter {
  Q_OBJECT

 public:
  // The caption of every error box and the application's name on the desktop.
  static const char* const kTitle;

  // Shows one error box: owner window (or none), caption, text, and the
  // whole text where the box shows it shortened (else empty). It returns once
  // the user has dismissed the box.
  using ErrorBox = std::function<void(QWidget* owner, const QString& caption, const QString& text,
                                      const QString& wholeText)>;

  TApplication(int& argc, char** argv);

  // Qt's own texts (the edit boxes' context menu, the error box's details
  // button) in the language of `locale`, as the system's own controls speak
  // it; Qt's English where no translation of it is installed. Returns
  // whether one was found.
  bool LoadQtTranslation(const QLocale& locale);

  // The box the user sees: an error icon, the text as plain text, one "OK"
  // button, modal for the whole application; a shortened text has the whole
  // one behind "Show Details...".
  static void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text,
                           const QString& wholeText);

  // Tests put a box here that records instead of waiting for the user.
  void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

  // The error's message with the closing-period rule, in a modal box with the
  // title as caption, an error icon and one "OK" button; then the focus goes
  // back to the control that had it. A message too long for the box shows
  // its beginning and end, with the whole of it in the box's details.
  void ReportError(const Exception& error) override;

  // The last resort for an error outside the message loop: an "Application
  // Error" box naming the error's kind and module.
  void ReportApplicationError(const Exception& error);

  // Any error that escapes the dispatch of an event goes to ReportError and
  // the loop goes on.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  // A change of the regional settings takes effect from the next click.
  bool event(QEvent* event) override;

 private:
  ErrorBox errorBox_;
  QTranslator qtTranslation_;
};

// The window state a launcher may ask for: X toolkit style "-iconic" starts
// minimised, "-maximized" maximised; anything else, the normal state.
enum class LaunchState { kNormal, kMaximized, kMinimized };
LaunchState RequestedLaunchState(const QStringList& arguments);

// Creates the main window, shows it in `launchState` and runs the message
// loop. Returns the exit code: 0 after the window is closed, 1 after an
// error outside the loop (shown in the last-resort box).
int RunShell(TApplication& application, LaunchState launchState,
             const std::function<std::unique_ptr<QWidget>(TApplication&)>& createMainWindow);

}  // namespace orvalis

// orvalis: the calculator's window.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application.h"
#include "main_window.h"
#include "regional_settings.h"

namespace {

// Qt aborts when it finds no display; say so plainly first.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// For the start-up benchmark only: ends the program once a widget of the
// window has painted for the first time.
class QuitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
      QCoreApplication::instance()->removeEventFilter(this);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("orvalis: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
               "Start it from a desktop session, or under a virtual X server: xvfb-run orvalis\n",
               stderr);
    return 1;
  }
  orvalis::RefreshDecimalMark();
  orvalis::TApplication application(argc, argv);
  const bool quitAfterFirstPaint = qEnvironmentVariableIsSet("ORVALIS_QUIT_AFTER_FIRST_PAINT");
  return orvalis::RunShell(application, [quitAfterFirstPaint](orvalis::TApplication& app) {
    auto window = std::make_unique<orvalis::TForm1>(app);
    // The first paint of any of the window's widgets.
    if (quitAfterFirstPaint) app.installEventFilter(new QuitAfterFirstPaint(window.get()));
    return window;
  });
}

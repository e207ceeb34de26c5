// orvalis: the calculator's window.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/quit_after_first_paint.h"
#include "platform/regional_settings.h"

namespace {

// Qt aborts when it finds no display; say so plainly first.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs(
        "orvalis: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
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
    if (quitAfterFirstPaint) orvalis::QuitAfterFirstPaint::Install(window.get());
    return window;
  });
}

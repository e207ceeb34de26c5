// SPDX-License-Identifier: MIT
// orvalis: the calculator's window.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "generated/orvalis_version.h"
#include "platform/regional_settings.h"
#include "ui/application.h"
#include "ui/main_window.h"
#ifdef ORVALIS_QUIT_AFTER_FIRST_PAINT
#include "ui/quit_after_first_paint.h"
#endif

namespace {

constexpr char kHelp[] =
    "Usage: orvalis [-iconic | -maximized]\n"
    "Opens the window that computes the volume flow V [m3/hod], the heat power\n"
    "Q [kW] or the temperature difference dT [K] of a water circuit from the\n"
    "other two: V = Q * 3600 / (dT * 4186).\n"
    "\n"
    "  -iconic       start minimised\n"
    "  -maximized    start maximised\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "orvalis-cli gives the same conversions on the command line.\n";

// Prints `text` for --help or --version: 0 when all of it got out.
int PrintAndExit(const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fclose(stdout) == 0 && written ? 0 : 1;
}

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
  // Asked about the program, it answers without a window or a display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return PrintAndExit(kHelp);
    if (argument == "--version")
      return PrintAndExit(std::string("orvalis ") + orvalis::kVersion + "\n");
  }
  if (!HasDisplay()) {
    std::fputs(
        "orvalis: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
        "Start it from a desktop session, or under a virtual X server: xvfb-run orvalis\n",
        stderr);
    return 1;
  }
  orvalis::RefreshDecimalMark();
  orvalis::TApplication application(argc, argv);
  const orvalis::LaunchState launchState = orvalis::RequestedLaunchState(application.arguments());
  return orvalis::RunShell(application, launchState, [](orvalis::TApplication& app) {
    auto window = std::make_unique<orvalis::TForm1>(app);
#ifdef ORVALIS_QUIT_AFTER_FIRST_PAINT
    // The start-up benchmark's own build ends at the first paint of any of
    // the window's widgets.
    orvalis::QuitAfterFirstPaint::Install(window.get());
#endif
    return window;
  });
}

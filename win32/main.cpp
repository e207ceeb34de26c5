// SPDX-License-Identifier: MIT
// orvalis.exe: the calculator's window on Windows.
#include <windows.h>

#include <exception>
#include <string>

#include "platform/regional_settings.h"
#include "platform/wide_text.h"
#include "win32/application.h"
#include "win32/main_window.h"

namespace {

int Run(HINSTANCE instance, int showCommand) {
  // Held while the program runs: the installer finds it by this name and
  // asks for the program to be closed before it replaces it. Global, so that
  // an installer run by a deployment service in another session sees it.
  const HANDLE running = CreateMutexW(nullptr, FALSE, L"Global\\" ORVALIS_RUNNING_MUTEX);
  orvalis::RefreshDecimalMark();
  orvalis::win32::TApplication application(instance);
  orvalis::win32::TForm1 form(instance, application.handle());
  application.SetMainWindow(&form);
  const int code = application.Run(showCommand);
  if (running != nullptr) CloseHandle(running);
  return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  try {
    return Run(instance, showCommand);
  } catch (const std::exception& error) {
    // The last resort, for an error outside the loop.
    const std::string text =
        std::string("Exception in module orvalis.exe at 00000000.\n") + error.what();
    MessageBoxW(nullptr, orvalis::WideFromUtf8(text).c_str(), L"Application Error",
                MB_OK | MB_ICONERROR);
    return 1;
  }
}

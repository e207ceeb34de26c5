// SPDX-License-Identifier: MIT
// orvalis.exe: the calculator's window on Windows.
#include <windows.h>

#include <exception>
#include <string>
#include <string_view>

#include "core/unicode.h"
#include "design/last_resort_box.h"
#include "platform/regional_settings.h"
#include "win32/application.h"
#include "win32/main_window.h"

namespace {

// The program's file name, without its folder, UTF-8.
std::string ModuleName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::wstring_view whole(path, length);
  return orvalis::Utf8FromWide(whole.substr(whole.find_last_of(L"\\/") + 1));
}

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
    // The last resort, for an error outside the loop: an error of none of
    // the core's kinds, as the window raises none.
    const std::string text =
        orvalis::design::LastResortText("Exception", ModuleName(), error.what());
    MessageBoxW(nullptr, orvalis::WideFromUtf8(text).c_str(),
                orvalis::WideFromUtf8(orvalis::design::kLastResortCaption).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return 1;
  }
}

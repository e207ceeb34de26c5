// SPDX-License-Identifier: MIT
// orvalis.exe measured from outside, as a user meets it under Wine:
//   window_bench startup EXE       start to first paint, median of 7, in ms
//   window_bench input ORVALIS     keys, paste, copy and cut in a box of 10
//                                  characters, 1 MiB and 10 MiB, and the error
//                                  box quoting such a text, with its details
// A program counts as painted once it first waits for input with nothing left
// to do (WaitForInputIdle): its first WM_PAINT has been handled by then.
// Each key is sent to the box and the box then repainted, both waited for.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/clipboard.h"
#include "win32/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 60000) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

struct Program {
  explicit Program(const wchar_t* path) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = std::wstring(L"\"") + path + L"\"";
    CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                   &process);
  }
  ~Program() {
    EnumThreadWindows(
        process.dwThreadId,
        [](HWND window, LPARAM) -> BOOL {
          PostMessageW(window, WM_CLOSE, 0, 0);
          return TRUE;
        },
        0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
      TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  HWND Window(const wchar_t* className) const {
    struct Search {
      const wchar_t* className;
      HWND found;
    } search{className, nullptr};
    EnumThreadWindows(
        process.dwThreadId,
        [](HWND window, LPARAM data) -> BOOL {
          auto* search = reinterpret_cast<Search*>(data);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (std::wstring(name) == search->className && IsWindowVisible(window)) {
            search->found = window;
          }
          return search->found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  PROCESS_INFORMATION process{};
};

int Startup(const wchar_t* path) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const auto start = Clock::now();
    Program program(path);
    WaitForInputIdle(program.process.hProcess, 30000);
    times.push_back(Milliseconds(start));
  }
  std::printf("%.0f\n", Median(times));
  return 0;
}

// The time `act` and the repaint after it take, median of five.
double Timed(HWND box, const std::function<void()>& act, const std::function<void()>& undo = {}) {
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto start = Clock::now();
    act();
    UpdateWindow(box);
    times.push_back(Milliseconds(start));
    if (undo) undo();
  }
  return Median(times);
}

int Input(const wchar_t* path) {
  Program orvalis(path);
  WaitForInputIdle(orvalis.process.hProcess, 30000);
  HWND form = nullptr;
  WaitFor([&] { return (form = orvalis.Window(orvalis::win32::TForm1::kClassName)) != nullptr; });
  const auto control = [&](const char* name) {
    return GetDlgItem(form, orvalis::win32::ControlId(name));
  };
  HWND box = control("Edit2");
  SendMessageW(control("Edit3"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1"));
  const auto send = [box](UINT message, WPARAM w = 0) { SendMessageW(box, message, w, 0); };
  const auto key = [&](WPARAM code) {
    send(WM_KEYDOWN, code);
    send(WM_KEYUP, code);
  };
  // Wine does not deliver a WM_SETTEXT with no text from another process,
  // so the box is emptied with an empty text; without it each paste below
  // added to the text, and the 10 MiB row was measured on 80 to 117 MB.
  const auto empty = [&] {
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  };
  const auto setText = [&](const std::wstring& text) {
    empty();
    orvalis::win32::SetClipboardText(form, text);
    send(WM_PASTE);
  };
  const auto expectLength = [&](std::size_t length) {
    // GetWindowTextLength answers for another process's window from the
    // caption the system holds, not from the box.
    const auto held = static_cast<std::size_t>(SendMessageW(box, WM_GETTEXTLENGTH, 0, 0));
    if (held == length) return true;
    std::fprintf(stderr, "the box holds %zu characters, not %zu\n", held, length);
    return false;
  };

  std::printf(
      "box of            End   Home  type  Backsp Delete CtrlA  copy   cut    paste  (ms)\n");
  for (const std::size_t length : {std::size_t{10}, std::size_t{1} << 20, std::size_t{10} << 20}) {
    const std::wstring text = L"1" + std::wstring(length - 1, L'x');
    setText(text);
    if (!expectLength(length)) return 1;
    const double end = Timed(
        box, [&] { key(VK_END); }, [&] { key(VK_HOME); });
    const double home = Timed(
        box, [&] { key(VK_HOME); }, [&] { key(VK_END); });
    key(VK_END);
    const double type = Timed(box, [&] { send(WM_CHAR, L'x'); });
    const double backspace = Timed(box, [&] {
      key(VK_BACK);
      send(WM_CHAR, VK_BACK);
    });
    key(VK_HOME);
    const double erase = Timed(
        box, [&] { key(VK_DELETE); },
        [&] {
          send(WM_CHAR, L'1');
          key(VK_LEFT);
        });
    const double selectAll = Timed(box, [&] { send(WM_CHAR, 1); });
    const double copy = Timed(box, [&] { send(WM_COPY); });
    const double cut = Timed(
        box,
        [&] {
          send(WM_CHAR, 1);
          send(WM_CUT);
        },
        [&] { send(WM_PASTE); });
    empty();
    const double paste = Timed(box, [&] { send(WM_PASTE); }, empty);
    setText(text);
    if (!expectLength(length)) return 1;
    std::printf("%-10zu %7.1f %6.1f %5.1f %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f\n", length, end, home,
                type, backspace, erase, selectAll, copy, cut, paste);

    // The error box quoting the text, then its details.
    const auto start = Clock::now();
    PostMessageW(control("Button1"), BM_CLICK, 0, 0);
    HWND errorBox = nullptr;
    WaitFor([&] { return (errorBox = orvalis.Window(L"#32770")) != nullptr; });
    UpdateWindow(errorBox);
    const double shown = Milliseconds(start);
    double details = 0;
    if (HWND button = FindWindowExW(errorBox, nullptr, L"Button", L"Podrobnosti")) {
      const auto opened = Clock::now();
      SendMessageW(button, BM_CLICK, 0, 0);
      UpdateWindow(errorBox);
      details = Milliseconds(opened);
    }
    std::printf("  error box shown after %.0f ms; details open in %.0f ms\n", shown, details);
    SendMessageW(errorBox, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !IsWindow(errorBox); });
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"startup") return Startup(argv[2]);
  if (argc == 3 && std::wstring(argv[1]) == L"input") return Input(argv[2]);
  std::fputs("usage: window_bench startup EXE | input ORVALIS\n", stderr);
  return 2;
}

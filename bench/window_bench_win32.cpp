// SPDX-License-Identifier: MIT
// orvalis.exe measured from outside, as a user meets it under Wine:
//   window_bench startup EXE       start to first paint, median of 7, in ms
//   window_bench input ORVALIS     keys, paste, copy and cut in a box of 10
//                                  characters, 1 MiB and 10 MiB, and the error
//                                  box quoting such a text, with its details
//   window_bench passes ORVALIS BARE
//                                  the same over 10 MiB in orvalis.exe's box
//                                  and in the bare program's window, which
//                                  holds the text in one string (and in a new
//                                  string each pass), medians of 5, in ms
// A program counts as painted once it first waits for input with nothing left
// to do (WaitForInputIdle): its first WM_PAINT has been handled by then.
// Each key is sent to the box and the box then repainted, both waited for.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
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
  explicit Program(const wchar_t* path, const wchar_t* argument = nullptr) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    std::wstring commandLine = std::wstring(L"\"") + path + L"\"";
    if (argument != nullptr) commandLine += std::wstring(L" ") + argument;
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

// One pass over 10 MiB, each way a user makes it, in one program's box:
// reading the whole text, Ctrl+A, End, Home, copy, cut and paste.
struct Passes {
  double read, selectAll, end, home, copy, cut, paste;
};

std::optional<Passes> MeasurePasses(HWND box) {
  // The clipboard's text comes from this program, as from any other.
  HWND clipboardOwner =
      CreateWindowW(L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  const std::size_t length = std::size_t{10} << 20;
  const std::wstring text = L"1" + std::wstring(length - 1, L'x');
  std::wstring read(length + 1, L'\0');
  const auto send = [box](UINT message, WPARAM w = 0, LPARAM l = 0) {
    return SendMessageW(box, message, w, l);
  };
  const auto key = [&](WPARAM code) {
    send(WM_KEYDOWN, code);
    send(WM_KEYUP, code);
  };
  const auto empty = [&] { send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"")); };
  empty();
  orvalis::win32::SetClipboardText(clipboardOwner, text);
  send(WM_PASTE);
  if (const auto held = static_cast<std::size_t>(send(WM_GETTEXTLENGTH)); held != length) {
    std::fprintf(stderr, "the box holds %zu characters, not %zu\n", held, length);
    DestroyWindow(clipboardOwner);
    return std::nullopt;
  }
  Passes passes{};
  passes.read =
      Timed(box, [&] { send(WM_GETTEXT, read.size(), reinterpret_cast<LPARAM>(read.data())); });
  passes.selectAll = Timed(box, [&] { send(WM_CHAR, 1); });
  passes.end = Timed(
      box, [&] { key(VK_END); }, [&] { key(VK_HOME); });
  passes.home = Timed(
      box, [&] { key(VK_HOME); }, [&] { key(VK_END); });
  passes.copy = Timed(
      box, [&] { send(WM_COPY); }, [&] { send(WM_CHAR, 1); });
  passes.cut = Timed(
      box, [&] { send(WM_CUT); },
      [&] {
        send(WM_PASTE);
        send(WM_CHAR, 1);
      });
  empty();
  passes.paste = Timed(
      box, [&] { send(WM_PASTE); }, empty);
  DestroyWindow(clipboardOwner);
  if (read.compare(0, length, text) != 0) {
    std::fputs("the text read is not the text given\n", stderr);
    return std::nullopt;
  }
  return passes;
}

int ComparePasses(const wchar_t* orvalisPath, const wchar_t* barePath) {
  std::printf("10 MiB in     read   CtrlA  End    Home   copy   cut    paste  (ms)\n");
  const auto print = [](const char* name, const Passes& p) {
    std::printf("%-12s %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f\n", name, p.read, p.selectAll,
                p.end, p.home, p.copy, p.cut, p.paste);
  };
  std::optional<Passes> orvalisPasses;
  {
    Program orvalis(orvalisPath);
    WaitForInputIdle(orvalis.process.hProcess, 30000);
    HWND form = nullptr;
    WaitFor([&] { return (form = orvalis.Window(orvalis::win32::TForm1::kClassName)) != nullptr; });
    orvalisPasses = MeasurePasses(GetDlgItem(form, orvalis::win32::ControlId("Edit2")));
  }
  std::optional<Passes> barePasses[2];
  const wchar_t* const bareArguments[2] = {nullptr, L"fresh"};
  for (int k = 0; k < 2; ++k) {
    Program bare(barePath, bareArguments[k]);
    WaitForInputIdle(bare.process.hProcess, 30000);
    HWND window = nullptr;
    WaitFor([&] { return (window = bare.Window(L"OrvalisBareTextWindow")) != nullptr; });
    barePasses[k] = MeasurePasses(window);
  }
  if (!orvalisPasses || !barePasses[0] || !barePasses[1]) {
    std::fputs("a program did not hold the 10 MiB it was given\n", stderr);
    return 1;
  }
  print("orvalis.exe", *orvalisPasses);
  print("bare", *barePasses[0]);
  print("bare, fresh", *barePasses[1]);
  const Passes& o = *orvalisPasses;
  const Passes& b = *barePasses[0];
  std::printf("orvalis.exe / bare: read %.2f, copy %.2f, cut %.2f, paste %.2f (target <= 1.5)\n",
              o.read / b.read, o.copy / b.copy, o.cut / b.cut, o.paste / b.paste);
  std::printf("bare, fresh / bare: read %.2f, copy %.2f, cut %.2f, paste %.2f\n",
              barePasses[1]->read / b.read, barePasses[1]->copy / b.copy,
              barePasses[1]->cut / b.cut, barePasses[1]->paste / b.paste);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wstring(argv[1]) == L"startup") return Startup(argv[2]);
  if (argc == 3 && std::wstring(argv[1]) == L"input") return Input(argv[2]);
  if (argc == 4 && std::wstring(argv[1]) == L"passes") return ComparePasses(argv[2], argv[3]);
  std::fputs("usage: window_bench startup EXE | input ORVALIS | passes ORVALIS BARE\n", stderr);
  return 2;
}

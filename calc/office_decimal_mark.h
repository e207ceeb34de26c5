// SPDX-License-Identifier: MIT
// The decimal mark LibreOffice's locale setting gives (Tools - Options -
// Language Settings - Languages - Locale setting, the system's where it
// says Default): the one with which the office's number formatter writes 0.5
// in the standard format, as Calc shows a number. It is asked of the office
// once, and again after a listener on the locale setting hears it change;
// where the setting cannot be listened to, the mark first asked is kept.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>

#include "calc/binary_uno.h"

namespace orvalis::calc {

class OfficeDecimalMark {
 public:
  // `context`, the office's component context, is held.
  explicit OfficeDecimalMark(uno_Interface* context);
  OfficeDecimalMark(const OfficeDecimalMark&) = delete;
  OfficeDecimalMark& operator=(const OfficeDecimalMark&) = delete;
  ~OfficeDecimalMark();

  char32_t Get();

 private:
  // The listener the office calls, which forgets the mark it holds.
  struct Listener {
    static constexpr std::span<const std::u16string_view> kInterfaces = kListenerInterfaces;
    bool Answer(Member member, void* result, void** arguments);

    Binary binary = BinaryOf(this);
    std::atomic<std::int32_t> references{1};
    // The mark, 0 until asked and once forgotten.
    std::atomic<char32_t> mark{0};
  };

  void Listen();

  const Interface context_;
  // Owned with the office, which holds it too while it listens.
  Listener* const listener_;
  std::once_flag listening_;
  // The locale setting's access, held for as long as the listener is to hear.
  Interface setting_;
};

}  // namespace orvalis::calc

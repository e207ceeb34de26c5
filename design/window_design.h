// SPDX-License-Identifier: MIT
// The main window as every front end shows it, stated once and free of any
// toolkit: its title and caption, its place and sizes, its fonts, and its
// sixteen controls with their names, kinds, texts, design boxes, fonts and
// tab order. Geometry is in pixels at 96 dots per inch; a control's box is
// measured from the client area's top-left corner. Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/conversions.h"

namespace orvalis::design {

// The application's title: its taskbar entry and every error box's caption.
inline constexpr std::string_view kTitle = "Orvalis 2006_11_17 Verze 01";
// The main window's own caption, on its title bar.
inline constexpr std::string_view kCaption = "Přepočet hodnot Průtok - Výkon - Teplotní spád";

// The window's face colour (Windows' 3D face), as RGB: the page's
// background and the ground of the maskable icon.
inline constexpr unsigned kFaceColour = 0xD4D0C8;

// An error message too long for the box shows its first kShownHead and last
// kShownTail UTF-16 units (never half a character) with kOmission between,
// and the whole message behind the box's details: a box quoting a text of
// megabytes would be larger than the screen. Shorter ones show whole.
inline constexpr int kLongestShownMessage = 160;
inline constexpr int kShownHead = 100;
inline constexpr int kShownTail = 50;
inline constexpr std::string_view kOmission = " … ";
// The details show the whole message in rows of this many units: a view
// lays out only the rows in sight, where one line of megabytes would be laid
// out whole.
inline constexpr int kDetailsRowLength = 500;
// The button that opens the details.
inline constexpr std::string_view kDetailsButton = "Podrobnosti";

struct Point {
  int x;
  int y;
};
struct Size {
  int width;
  int height;
};
struct Box {
  int left;
  int top;
  int width;
  int height;
};

// Outer sizes, frame and title bar included; neither follows the screen's
// resolution.
inline constexpr Point kPosition{192, 114};
inline constexpr Size kOuterSize{447, 280};
inline constexpr Size kMinimumOuterSize{440, 280};

// The window font: its face, its character height at 96 dots per inch, and
// the height of the text "0" in it, which the layout is designed for.
inline constexpr std::string_view kFontFace = "MS Sans Serif";
// Where the system has no such face, a plain sans-serif one whose text "0"
// is as high at the same pixel size and whose widths come close, so that the
// labels fit their places at every scale.
inline constexpr std::string_view kFallbackFontFace = "DejaVu Sans Condensed";
inline constexpr int kWindowFontPixels = 11;
inline constexpr int kDesignTextHeight = 13;
// An edit box is a line of its font plus this high.
inline constexpr int kEditExtraHeight = 8;

enum class ControlKind { kLabel, kEdit, kButton, kPicture };

struct Control {
  std::string_view name;
  ControlKind kind;
  Box box;
  std::string_view text;
  // A font of the control's own, its character height; 0: the window font.
  int fontPixels;
  // The place in tab order; none for a control that takes no focus.
  std::optional<int> tabOrder;
};

// Row by row from the top, as the window shows them. A label's width is the
// one its text gives in its font; "Label1" fits its text.
// clang-format off
inline constexpr std::array<Control, 16> kControls = {{
    {"Label9",  ControlKind::kLabel,   {48, 16, 240, 24},   "Průtok - výkon - teplotní spád", 18, {}},
    {"Label2",  ControlKind::kLabel,   {24, 56, 29, 24},    "V =",            18, {}},
    {"Edit1",   ControlKind::kEdit,    {88, 56, 121, 21},   "0",              0,  0},
    {"Label5",  ControlKind::kLabel,   {232, 56, 74, 24},   "[m3/hod]",       18, {}},
    {"Button1", ControlKind::kButton,  {328, 56, 89, 25},   ">>> Vypočti V",  0,  3},
    {"Label3",  ControlKind::kLabel,   {24, 96, 31, 24},    "Q =",            18, {}},
    {"Edit2",   ControlKind::kEdit,    {88, 96, 121, 21},   "0",              0,  1},
    {"Label6",  ControlKind::kLabel,   {232, 96, 37, 24},   "[kW]",           18, {}},
    {"Button2", ControlKind::kButton,  {328, 96, 89, 25},   ">>> Vypočti Q",  0,  4},
    {"Label4",  ControlKind::kLabel,   {24, 136, 39, 24},   "dT =",           18, {}},
    {"Edit3",   ControlKind::kEdit,    {88, 136, 121, 21},  "0",              0,  2},
    {"Label7",  ControlKind::kLabel,   {232, 136, 22, 24},  "[K]",            18, {}},
    {"Button3", ControlKind::kButton,  {328, 136, 89, 25},  ">>> Vypočti dT", 0,  5},
    {"Vzorec",  ControlKind::kPicture, {136, 184, 105, 57}, "V = Q / (ρ * c * dT)", 0, {}},
    {"Label8",  ControlKind::kLabel,   {24, 200, 95, 16},   "Vzorec výpočtu:", 15, {}},
    {"Label1",  ControlKind::kLabel,   {352, 224, 0, 13},   "Made by Tamrel", 0,  {}},
}};
// clang-format on

// Each quantity's controls: the box that holds it, the label before the box,
// the button that computes it, and the name a screen reader gives the box
// (its quantity and unit). In the order of Quantity.
struct QuantityControls {
  Quantity quantity;
  std::string_view edit;
  std::string_view label;
  std::string_view button;
  std::string_view accessibleName;
};
inline constexpr std::array<QuantityControls, 3> kQuantityControls = {{
    {Quantity::kV, "Edit1", "Label2", "Button1", "V [m3/hod]"},
    {Quantity::kQ, "Edit2", "Label3", "Button2", "Q [kW]"},
    {Quantity::kDT, "Edit3", "Label4", "Button3", "dT [K]"},
}};

constexpr const QuantityControls& ControlsOf(Quantity quantity) {
  return kQuantityControls[static_cast<std::size_t>(quantity)];
}

// What a button computes, from which boxes, into which box: the boxes of
// the quantities its conversion reads, in the order it reads them.
struct Binding {
  std::string_view button;
  Quantity quantity;
  std::string_view firstSource;
  std::string_view secondSource;
  std::string_view target;
};

constexpr Binding BindingOf(const Conversion& conversion) {
  return {ControlsOf(conversion.quantity).button, conversion.quantity,
          ControlsOf(conversion.first).edit, ControlsOf(conversion.second).edit,
          ControlsOf(conversion.quantity).edit};
}

// Every button's binding, in the order of Quantity.
inline constexpr std::array<Binding, 3> kBindings = {
    BindingOf(kConversions[0]), BindingOf(kConversions[1]), BindingOf(kConversions[2])};

// The index in kControls of the control named `name`; kControls.size() for
// none.
constexpr std::size_t IndexOfControl(std::string_view name) {
  for (std::size_t k = 0; k < kControls.size(); ++k) {
    if (kControls[k].name == name) return k;
  }
  return kControls.size();
}

// The order a window creates its controls in, as indexes into kControls:
// those that take the focus by their place in tab order, each box's label
// just before its box (where Windows' accessibility finds a box's name),
// then the others in the table's order. Tab then follows creation.
constexpr std::array<std::size_t, kControls.size()> CreationOrder() {
  std::array<std::size_t, kControls.size()> order{};
  std::array<bool, kControls.size()> placed{};
  std::size_t count = 0;
  const auto place = [&](std::size_t k) {
    order[count++] = k;
    placed[k] = true;
  };
  for (int tab = 0; tab < static_cast<int>(kControls.size()); ++tab) {
    for (std::size_t k = 0; k < kControls.size(); ++k) {
      if (kControls[k].tabOrder != tab) continue;
      for (const QuantityControls& quantity : kQuantityControls) {
        if (quantity.edit == kControls[k].name) place(IndexOfControl(quantity.label));
      }
      place(k);
    }
  }
  for (std::size_t k = 0; k < kControls.size(); ++k) {
    if (!placed[k]) place(k);
  }
  return order;
}

constexpr bool ControlsInOrderOfQuantity() {
  for (std::size_t i = 0; i < kQuantityControls.size(); ++i) {
    if (static_cast<std::size_t>(kQuantityControls[i].quantity) != i) return false;
  }
  return true;
}
static_assert(ControlsInOrderOfQuantity(), "kQuantityControls is indexed by Quantity");

}  // namespace orvalis::design

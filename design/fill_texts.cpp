// SPDX-License-Identifier: MIT
// Fills a page's template with the window's texts, so that the page says
// exactly what the window says:
//   fill_texts TEMPLATE OUTPUT
// "{{caption}}" and "{{title}}" become the window's caption and the
// application's title, "{{Name}}" the text of the control Name (Label9,
// Button1, ...), "{{Edit1.name}}" the name a screen reader gives a box (its
// quantity and unit), "{{Button1.conversion}}" the word of the conversion a
// button computes, ".first" and ".second" the boxes it reads in that order
// and ".target" the box it writes, "{{faceColour}}" the window's face as #rrggbb,
// "{{errorBox.details}}" the error box's details button, and
// "{{textWindow.longestShownWhole}}", ".window" and ".edge" the page's
// limits for a box's window of a long text; the spreadsheet functions'
// texts in LANGUAGE ("cs", the default, or "en"): "{{sheet.namespace}}",
// and of each function (by its word, "{{sheet.v.name}}") ".name" its own
// name ("V"), ".description", and of its arguments ".0.name" and
// ".0.description", ".1..." and ".2..."; each escaped for HTML.
// Any other "{{...}}" is an error.
//   fill_texts TEMPLATE OUTPUT [LANGUAGE]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/conversions.h"
#include "design/sheet_functions.h"
#include "design/text_window.h"
#include "design/window_design.h"

namespace {

std::string EscapedForHtml(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

// "sheet.namespace", "sheet.v.name", "sheet.v.description", "sheet.v.0.name", ...
std::optional<std::string> SheetTextNamed(std::string_view name,
                                          orvalis::design::SheetLanguage language) {
  namespace design = orvalis::design;
  if (name == "namespace") return std::string(design::kSheetNamespace);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<orvalis::Quantity> quantity = orvalis::QuantityNamed(name.substr(0, dot));
  if (!quantity) return std::nullopt;
  const std::string_view part = name.substr(dot + 1);
  if (part == "name") return std::string(design::SheetOwnName(*quantity));
  if (part == "description") {
    return std::string(
        design::SheetFunctionOf(*quantity).description[static_cast<std::size_t>(language)]);
  }
  if (part.size() > 2 && part[0] >= '0' && part[0] <= '2' && part[1] == '.') {
    const design::SheetText argument =
        design::SheetArgument(*quantity, static_cast<std::size_t>(part[0] - '0'), language);
    if (part.substr(2) == "name") return std::string(argument.name);
    if (part.substr(2) == "description") return std::string(argument.description);
  }
  return std::nullopt;
}

std::optional<std::string> TextNamed(std::string_view name,
                                     orvalis::design::SheetLanguage language) {
  namespace design = orvalis::design;
  if (name.substr(0, 6) == "sheet.") return SheetTextNamed(name.substr(6), language);
  if (name == "faceColour") {
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%06x", design::kFaceColour);
    return std::string(colour);
  }
  if (name == "errorBox.details") return std::string(design::kDetailsButton);
  if (name == "textWindow.longestShownWhole") {
    return std::to_string(design::kPageTextWindow.longestShownWhole);
  }
  if (name == "textWindow.window") return std::to_string(design::kPageTextWindow.window);
  if (name == "textWindow.edge") return std::to_string(design::kPageTextWindow.edge);
  if (name == "caption") return std::string(design::kCaption);
  if (name == "title") return std::string(design::kTitle);
  for (const design::Control& control : design::kControls) {
    if (control.name == name) return std::string(control.text);
  }
  // "{{Edit1.name}}": the box's name; "{{Button1.conversion}}", ".first",
  // ".second", ".target": what the button computes and from which boxes.
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) {
    const std::string_view control = name.substr(0, dot);
    const std::string_view part = name.substr(dot + 1);
    for (const design::QuantityControls& quantity : design::kQuantityControls) {
      if (control == quantity.edit && part == "name") return std::string(quantity.accessibleName);
    }
    for (const design::Binding& binding : design::kBindings) {
      if (control != binding.button) continue;
      if (part == "conversion") return std::string(orvalis::ConversionOf(binding.quantity).word);
      if (part == "first") return std::string(binding.firstSource);
      if (part == "second") return std::string(binding.secondSource);
      if (part == "target") return std::string(binding.target);
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::string_view languageName = argc == 4 ? argv[3] : "cs";
  if ((argc != 3 && argc != 4) || (languageName != "cs" && languageName != "en")) {
    std::fputs("usage: fill_texts TEMPLATE OUTPUT [cs|en]\n", stderr);
    return 2;
  }
  const auto language = languageName == "cs" ? orvalis::design::SheetLanguage::kCzech
                                             : orvalis::design::SheetLanguage::kEnglish;
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return 1;
  std::string filled;
  std::size_t at = 0;
  for (std::size_t open; (open = page.find("{{", at)) != std::string::npos;) {
    const std::size_t close = page.find("}}", open);
    if (close == std::string::npos) break;
    const std::string_view name(page.data() + open + 2, close - open - 2);
    const std::optional<std::string> text = TextNamed(name, language);
    if (!text) {
      std::fprintf(stderr, "fill_texts: no text named '%.*s'\n", static_cast<int>(name.size()),
                   name.data());
      return 1;
    }
    filled.append(page, at, open - at);
    filled += EscapedForHtml(*text);
    at = close + 2;
  }
  filled.append(page, at);
  std::ofstream out(argv[2], std::ios::binary);
  out << filled;
  return out ? 0 : 1;
}

/*
 * Translates key codes to names and back by scanning one shared table from the front, so a new key
 * needs an entry there to be known in either direction.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

const std::vector<std::pair<KeyCode, std::string>>& KeyNames() {
  // Built once, on the first call, and never changed afterwards, so views into its strings stay
  // valid.
  static const std::vector<std::pair<KeyCode, std::string>> names = [] {
    std::vector<std::pair<KeyCode, std::string>> table = {
        {KeyCode::None, "None"},           {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},             {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},       {KeyCode::Space, "Space"},
        {KeyCode::Delete, "Delete"},       {KeyCode::KeypadEnter, "KeypadEnter"},
        {KeyCode::UpArrow, "UpArrow"},     {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::RightArrow, "RightArrow"}, {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::Insert, "Insert"},       {KeyCode::Home, "Home"},
        {KeyCode::End, "End"},             {KeyCode::PageUp, "PageUp"},
        {KeyCode::PageDown, "PageDown"},   {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftShift, "LeftShift"}, {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::LeftAlt, "LeftAlt"},     {KeyCode::Mouse0, "Mouse0"},
        {KeyCode::Mouse1, "Mouse1"},       {KeyCode::Mouse2, "Mouse2"},
    };
    for (int i = 0; i <= 9; ++i) {
      // For i = 3 this pairs '3' with "Alpha3", and the next line pairs 256 + 3 = 259 with
      // "Keypad3".
      table.emplace_back(static_cast<KeyCode>('0' + i), "Alpha" + std::to_string(i));
      table.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + i), "Keypad" + std::to_string(i));
    }
    for (char c = 'a'; c <= 'z'; ++c)
      table.emplace_back(static_cast<KeyCode>(c), std::string(1, static_cast<char>(c - 'a' + 'A')));
    // Counts from 1, hence the - 1: "F5" gets 282 + 5 - 1 = 286.
    for (int i = 1; i <= 12; ++i)
      table.emplace_back(static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i - 1), "F" + std::to_string(i));
    return table;
  }();
  return names;
}

}  // namespace

// A code outside the table gives an empty view.
std::string_view KeyCodeName(KeyCode key) {
  for (const auto& [code, name] : KeyNames())
    if (code == key) return name;
  return {};
}

// The match is exact, so "space" finds nothing. "None" does give a value, KeyCode::None, unlike an
// unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (const auto& [code, text] : KeyNames())
    if (text == name) return code;
  return std::nullopt;
}

}  // namespace engine

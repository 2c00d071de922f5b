// Key codes: the keys the game and the scripts can name, independent of any device layer
// (the SDL back-end maps its scancodes onto these). Names parse case-insensitively, so a
// script may say "W", "a", "Escape", "space" or "LeftArrow". Depends on nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lw {

// clang-format off
enum class KeyCode {
  None,
  // Letters.
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  // Digits of the main keyboard.
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket,
  BackQuote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // Gamepad buttons.
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15,
};
// clang-format on

// Keep equal to the last key above.
inline constexpr std::size_t kKeyCodeCount =
    static_cast<std::size_t>(KeyCode::JoystickButton15) + 1;

// "Space" for KeyCode::Space; "None" for a value outside the enum.
std::string_view KeyName(KeyCode key);

// The key a script or a settings file names, ignoring case; a few everyday spellings are
// accepted too ("Enter", "Esc", "Left", "Up", "1" for Alpha1). nullopt for anything else,
// including "None".
std::optional<KeyCode> ParseKeyCode(std::string_view name);

}  // namespace lw

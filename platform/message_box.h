#pragma once
// A message with an OK button: a dialog when there is a display, a line on
// standard error otherwise (and always in test mode, where nobody clicks).

namespace platform {

void ShowMessageBox(const char* caption, const char* text);

}  // namespace platform

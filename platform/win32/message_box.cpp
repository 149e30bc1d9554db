// Message boxes and debug output, for a program with nobody to answer: the
// box's text goes to stderr as one line and the default button is taken at
// once, as if Enter were pressed.
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/printable_text.h"

namespace {

struct Button {
  int id;
  const char* name;
};

// The buttons of each MB_TYPEMASK value, left to right; none for a type
// Windows does not know.
std::vector<Button> Buttons(UINT type) {
  const Button ok{IDOK, "OK"}, cancel{IDCANCEL, "Cancel"}, abort{IDABORT, "Abort"},
      retry{IDRETRY, "Retry"}, ignore{IDIGNORE, "Ignore"}, yes{IDYES, "Yes"}, no{IDNO, "No"},
      try_again{IDTRYAGAIN, "Try Again"}, go_on{IDCONTINUE, "Continue"};
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return {ok};
    case MB_OKCANCEL:
      return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
      return {abort, retry, ignore};
    case MB_YESNOCANCEL:
      return {yes, no, cancel};
    case MB_YESNO:
      return {yes, no};
    case MB_RETRYCANCEL:
      return {retry, cancel};
    case MB_CANCELTRYCONTINUE:
      return {cancel, try_again, go_on};
    default:
      return {};
  }
}

// Line breaks become spaces, so the text stays one line; other control
// characters are written as escapes.
std::string OneLine(LPCSTR text) {
  std::string joined;
  const std::string_view view = text != nullptr ? text : "";
  for (std::size_t i = 0; i < view.size(); ++i) {
    if (view[i] == '\r' && i + 1 < view.size() && view[i + 1] == '\n') continue;
    joined += view[i] == '\r' || view[i] == '\n' ? ' ' : view[i];
  }
  return pelto::platform::PrintableText(joined);
}

}  // namespace

int WINAPI MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  const std::vector<Button> buttons = Buttons(uType);
  if (buttons.empty()) return 0;  // no such box: the call fails
  // MB_DEFBUTTON1..4; one past the buttons there are falls back to the first.
  const std::size_t wanted = (uType & MB_DEFMASK) >> 8;
  const Button& answer = wanted < buttons.size() ? buttons[wanted] : buttons[0];
  std::fprintf(stderr, "pelto: message box \"%s\": %s (answered %s)\n",
               OneLine(lpCaption != nullptr ? lpCaption : "Error").c_str(), OneLine(lpText).c_str(),
               answer.name);
  return answer.id;
}

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
  if (lpOutputString != nullptr) std::fputs(lpOutputString, stderr);
}

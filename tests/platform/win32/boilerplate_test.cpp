// The small functions and macros that ordinary Windows programs use around
// their window: message boxes, system cursors and icons, stock objects,
// rectangles, word macros, memory macros and the clocks.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct BoxCase {
  UINT type;
  int answer;
  const char* answer_name;
};

TEST(BoilerplateTest, MessageBoxPrintsOneLineAndTakesTheDefaultButton) {
  const BoxCase cases[] = {
      {MB_OK | MB_ICONERROR, IDOK, "OK"},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL, "Cancel"},
      {MB_YESNO, IDYES, "Yes"},
      {MB_YESNO | MB_DEFBUTTON2, IDNO, "No"},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "Cancel"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, "Retry"},
      {MB_RETRYCANCEL, IDRETRY, "Retry"},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE, "Continue"},
      {MB_OK | MB_DEFBUTTON3, IDOK, "OK"},  // no third button: the first
  };
  for (const BoxCase& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Line one\r\nline two", "Caption", c.type), c.answer) << c.type;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, std::string("pelto: message box \"Caption\": Line one line two (answered ") +
                       c.answer_name + ")\n");
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, nullptr, nullptr, MB_OK), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "pelto: message box \"Error\":  (answered OK)\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "x", "y", 7), 0);  // no such set of buttons
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(BoilerplateTest, SystemCursorsIconsAndStockObjectsAreDistinctHandles) {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  EXPECT_NE(arrow, nullptr);
  EXPECT_NE(LoadCursor(nullptr, IDC_HAND), nullptr);
  EXPECT_NE(LoadCursor(nullptr, IDC_IBEAM), arrow);
  EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(32647)), nullptr);      // between the ranges
  EXPECT_EQ(LoadCursor(GetModuleHandle(nullptr), IDC_ARROW), nullptr);  // the program has none
  const HICON application = LoadIcon(nullptr, IDI_APPLICATION);
  EXPECT_NE(application, nullptr);
  EXPECT_NE(static_cast<void*>(application), static_cast<void*>(arrow));  // same number 32512
  EXPECT_NE(LoadIcon(nullptr, IDI_WARNING), application);
  EXPECT_EQ(LoadIcon(nullptr, "APP"), nullptr);

  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  EXPECT_NE(GetStockObject(WHITE_BRUSH), GetStockObject(BLACK_BRUSH));
  EXPECT_NE(GetStockObject(DC_PEN), nullptr);
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(DC_PEN + 1), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  // A class's background as programs write it.
  const HBRUSH window_colour = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(window_colour), 6u);
}

TEST(BoilerplateTest, RectanglesWordsAndMemory) {
  RECT rect;
  ASSERT_TRUE(SetRect(&rect, 1, 2, 30, 40));
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.top, 2);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(rect.bottom, 40);
  EXPECT_FALSE(IsRectEmpty(&rect));
  SetRect(&rect, 5, 5, 5, 9);
  EXPECT_TRUE(IsRectEmpty(&rect));
  SetRectEmpty(&rect);
  EXPECT_EQ(rect.right, 0);
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));

  // WM_SIZE's lParam: width in the low word, height in the high.
  const LPARAM size = MAKELONG(624, 441);
  EXPECT_EQ(LOWORD(size), 624);
  EXPECT_EQ(HIWORD(size), 441);
  EXPECT_EQ(LOWORD(0x12345678), 0x5678);
  EXPECT_EQ(HIWORD(0x12345678), 0x1234);
  EXPECT_EQ(HIWORD(static_cast<LPARAM>(-1)), 0xFFFF);
  EXPECT_EQ(LOBYTE(0x1234), 0x34);
  EXPECT_EQ(HIBYTE(0x1234), 0x12);
  EXPECT_EQ(MAKEWORD(0x34, 0x12), 0x1234);

  char text[8];
  FillMemory(text, sizeof text, 'x');
  ZeroMemory(text, 4);
  EXPECT_EQ(text[3], '\0');
  EXPECT_EQ(text[4], 'x');
  CopyMemory(text, "abc", 4);
  EXPECT_EQ(strlen(text), 3u);  // the C string functions come with <windows.h>
}

TEST(BoilerplateTest, ClocksAgreeAndSleepWaits) {
  LARGE_INTEGER frequency{}, before{}, after{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 10000000);
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  const DWORD ticks = GetTickCount();
  const DWORD time = timeGetTime();
  Sleep(30);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  const double seconds = static_cast<double>(after.QuadPart - before.QuadPart) /
                         static_cast<double>(frequency.QuadPart);
  EXPECT_GE(seconds, 0.030);
  EXPECT_GE(GetTickCount() - ticks, 29u);  // millisecond clocks may round down
  EXPECT_GE(timeGetTime() - time, 29u);
  EXPECT_LE(GetTickCount() - ticks, 5000u);
  // One clock for all three (and the messages' time stamps).
  const ULONGLONG ticks64 = GetTickCount64();
  const DWORD later = timeGetTime();
  EXPECT_LE(later - static_cast<DWORD>(ticks64), 50u);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
  Sleep(0);  // gives up the slice and returns
}

}  // namespace

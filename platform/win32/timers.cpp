// Time as Windows programs read it. The tick counts and timeGetTime are
// milliseconds of the monotonic clock, the one messages are stamped with;
// the performance counter counts that clock in 100 ns units.
#include <windows.h>

#include <sched.h>

#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

constexpr LONGLONG kPerformanceFrequency = 10000000;  // 100 ns per count

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

}  // namespace

ULONGLONG WINAPI GetTickCount64() { return MonotonicNs() / 1000000u; }

DWORD WINAPI GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

DWORD WINAPI timeGetTime() { return GetTickCount(); }

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  if (lpPerformanceCount == nullptr) return FALSE;
  lpPerformanceCount->QuadPart =
      static_cast<LONGLONG>(MonotonicNs() / (1000000000u / kPerformanceFrequency));
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  if (lpFrequency == nullptr) return FALSE;
  lpFrequency->QuadPart = kPerformanceFrequency;
  return TRUE;
}

// Sleep(0) gives up the rest of the time slice. In the browser the page's
// thread is the browser's: sleeping hands it back to the browser meanwhile.
void WINAPI Sleep(DWORD dwMilliseconds) {
#ifdef __EMSCRIPTEN__
  emscripten_sleep(dwMilliseconds);
#else
  if (dwMilliseconds == 0) {
    sched_yield();
    return;
  }
  timespec left{static_cast<time_t>(dwMilliseconds / 1000),
                static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  // A signal cuts nanosleep short; the rest is slept, as Sleep is not ended by one.
  while (nanosleep(&left, &left) != 0) {
  }
#endif
}

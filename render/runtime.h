// The runtime library's clock and generator, as the viewer calls them. On
// Windows they are the C runtime's own; on our Linux platform they are the
// platform's implementation of the same generator, since glibc's rand
// produces a different sequence.
#ifndef PELTO_RENDER_RUNTIME_H_
#define PELTO_RENDER_RUNTIME_H_

#include <windows.h>

#if defined(_WIN32)
#include <stdlib.h>
#include <time.h>

inline long long RuntimeTime() { return static_cast<long long>(time(nullptr)); }
inline void RuntimeSrand(unsigned int seed) { srand(seed); }
inline int RuntimeRand() { return rand(); }
#else
#include <pelto_crt.h>

inline long long RuntimeTime() { return pelto::crt::Time(nullptr); }
inline void RuntimeSrand(unsigned int seed) { pelto::crt::Srand(seed); }
inline int RuntimeRand() { return pelto::crt::Rand(); }
#endif

#endif  // PELTO_RENDER_RUNTIME_H_

// The multimedia header's timer, which <windows.h> already declares here
// (timeGetTime), for programs that include it by name.
#ifndef PELTO_PLATFORM_MMSYSTEM_H_
#define PELTO_PLATFORM_MMSYSTEM_H_

#include <windows.h>

#endif  // PELTO_PLATFORM_MMSYSTEM_H_

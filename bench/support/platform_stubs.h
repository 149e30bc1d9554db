// Stand-ins for the platform calls that the viewer's library refers to, for
// programs that link the viewer's code without the platform: the benchmarks
// drive the viewer against a null device, and the GL baseline uses only the
// viewer's geometry builders.
//
// - Direct3DCreate9 returns null: these programs never create a device.
// - D3DXCreateTextureFromFileA fails, as for a missing file, so the world is
//   built and drawn untextured.
// - GetAsyncKeyState reports the keys set here as held.
#ifndef PELTO_BENCH_SUPPORT_PLATFORM_STUBS_H_
#define PELTO_BENCH_SUPPORT_PLATFORM_STUBS_H_

namespace pelto::bench {

// Virtual keys the stubbed GetAsyncKeyState reports as held (0 ends the
// list early); empty by default.
void SetHeldKeys(int first, int second = 0);

}  // namespace pelto::bench

#endif  // PELTO_BENCH_SUPPORT_PLATFORM_STUBS_H_

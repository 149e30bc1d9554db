// When a window's frames are copied in by default: where GL can only run in
// software, by Mesa's variables or for want of a GPU node.
#include "backends/sdl/software_gl.h"

#include <gtest/gtest.h>

namespace pelto::platform {
namespace {

TEST(SoftwareGlTest, MesaVariablesOrAMissingRenderNodeMeanSoftware) {
  struct Case {
    const char* always_software;
    const char* gallium_driver;
    bool render_node_opens;
    bool software;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, false},    {nullptr, nullptr, false, true},
      {"1", nullptr, true, true},         {"true", nullptr, true, true},
      {"YES", nullptr, true, true},       {"0", nullptr, true, false},
      {"false", nullptr, true, false},    {"", nullptr, true, false},
      {nullptr, "llvmpipe", true, true},  {nullptr, "softpipe", true, true},
      {nullptr, "radeonsi", true, false}, {"0", "llvmpipe", true, true},
      {nullptr, "radeonsi", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.always_software ? c.always_software : "(unset)") + " " +
                 (c.gallium_driver ? c.gallium_driver : "(unset)") + " " +
                 (c.render_node_opens ? "node" : "no node"));
    EXPECT_EQ(OnlySoftwareGl(c.always_software, c.gallium_driver, c.render_node_opens), c.software);
  }
}

// A swap with an interval waits for the display only on a driver that scans
// out: Mesa's rasterizers in memory accept the interval and return at once.
TEST(SoftwareGlTest, SoftwareRenderersAreKnownByName) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"SWR (LLVM 12.0.0, 256 bits)", true},
      {"Software Rasterizer", true},
      {nullptr, true},  // unreadable: not known to wait
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer ? c.renderer : "(null)");
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
  }
}

}  // namespace
}  // namespace pelto::platform

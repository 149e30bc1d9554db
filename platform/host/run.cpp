/*
 * Keeps one non-owning pointer to the installed run and hands it out by reference, aborting when
 * there is none.
 */
#include "host/run.h"

#include <cstdio>
#include <cstdlib>

namespace pelto::platform {
namespace {

Run* g_run = nullptr;

}  // namespace

void InstallRun(Run& run) { g_run = &run; }

Run& TheRun() {
  if (g_run == nullptr) {
    std::fputs("pelto: internal error: the platform was reached before a run was installed\n",
               stderr);
    std::abort();
  }
  return *g_run;
}

}  // namespace pelto::platform

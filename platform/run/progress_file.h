// PELTO_PROGRESS: a file that always holds how many frames have been
// presented so far, so that a test can follow a run while it goes on (the
// pacing of a minimised window, memory against frames in a long run)
// without parsing the program's output.
#ifndef PELTO_PLATFORM_RUN_PROGRESS_FILE_H_
#define PELTO_PLATFORM_RUN_PROGRESS_FILE_H_

#include <string>

#include "settings/settings.h"

namespace pelto::platform {

// Creates (or truncates) the progress file and writes 0 into it. True when
// none is asked for or it was made; otherwise sets *error to one line naming
// PELTO_PROGRESS, its value and why.
bool OpenProgressFile(const Settings& settings, std::string* error);

// Rewrites the file's line with `presents`. The count only grows, so each
// line is at least as long as the one before and the file never holds a
// stale tail. A write that fails is not retried and does not end the run.
void ReportProgress(long presents);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_PROGRESS_FILE_H_

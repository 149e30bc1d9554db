// The start-up check of PELTO_SCREENSHOT's directory and name: a screenshot
// that could not be written would otherwise be reported only when the run
// ends, after a whole windowed session.
#ifndef PELTO_PLATFORM_RUN_SCREENSHOT_DIRECTORY_H_
#define PELTO_PLATFORM_RUN_SCREENSHOT_DIRECTORY_H_

#include <string>

#include "settings/settings.h"

namespace pelto::platform {

// True when no screenshot is asked for, or when the directory of the
// (first) screenshot file exists, is a directory and takes a new file (one
// is made and removed), that file's path does not name a directory, and
// the longest file name the run can make (a numbered path at its widest
// frame number) fits the file system's NAME_MAX and PATH_MAX. Otherwise
// sets *error to one line naming PELTO_SCREENSHOT, its value and what is
// wrong.
bool CheckScreenshotDirectory(const Settings& settings, std::string* error);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_SCREENSHOT_DIRECTORY_H_

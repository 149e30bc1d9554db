// The two command-line arguments the platform answers itself, before the
// settings are read and the viewer starts: --help and --version. Every
// other argument is left to the viewer, which ignores its command line.
#ifndef PELTO_PLATFORM_RUNTIME_USAGE_H_
#define PELTO_PLATFORM_RUNTIME_USAGE_H_

#include <string>

namespace pelto::platform {

// The text `pelto --help` prints.
std::string UsageText();

// The line `pelto --version` prints.
std::string VersionLine();

// When argv holds --help or --version (the first of them counts), prints
// the answer on stdout and returns true: the process then exits 0.
bool AnswerInformationalArgument(int argc, char** argv);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUNTIME_USAGE_H_

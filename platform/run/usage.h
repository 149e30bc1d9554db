// The command-line arguments the platform answers itself, before the
// settings are read and the viewer starts: -h/--help and -V/--version.
// Every other argument is left to the viewer, which ignores its command
// line; one that looks like an option is warned about, since its writer
// meant something by it. After "--" nothing counts as an option.
#ifndef PELTO_PLATFORM_RUN_USAGE_H_
#define PELTO_PLATFORM_RUN_USAGE_H_

#include <optional>
#include <string>
#include <vector>

namespace pelto::platform {

// The text `pelto --help` prints.
std::string UsageText();

// The line `pelto --version` prints.
std::string VersionLine();

// When argv holds -h, --help, -V or --version before any "--" (the first of
// them counts), prints the answer on stdout and returns the exit status: 0,
// or 1 when stdout did not take it (said in one line on stderr). Nothing
// when there is no such argument.
std::optional<int> AnswerInformationalArgument(int argc, char** argv);

// One stderr line for each other argument that starts with '-' ("-" alone
// and "--" are not options), up to "--":
// `pelto: ignoring unknown option -x (see --help)`.
std::vector<std::string> UnknownOptionWarnings(int argc, char** argv);

}  // namespace pelto::platform

#endif  // PELTO_PLATFORM_RUN_USAGE_H_

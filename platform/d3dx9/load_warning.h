// The loader's one line on stderr for an image file it could not load. The
// viewer itself says nothing and draws without the texture; this line tells
// the user which file was missing or refused, and why (and, for a relative
// path that could not be opened, the folder it was looked for in). Each path
// is reported once per process, however often it is asked for.
#ifndef PELTO_PLATFORM_D3DX9_LOAD_WARNING_H_
#define PELTO_PLATFORM_D3DX9_LOAD_WARNING_H_

#include <string>

namespace pelto::d3dx {

// The line for `path` and `reason` ("cannot open (No such file or directory)").
std::string LoadWarningLine(const std::string& path, const std::string& reason);

// For a file that could not be opened: " in " and the working directory
// when `path` is relative, the folder it was looked for in; empty for an
// absolute path or when the working directory cannot be named (it was
// removed, say).
std::string WhereLookedFor(const std::string& path);

// Prints LoadWarningLine on stderr unless this path was reported already.
void WarnImageNotLoaded(const std::string& path, const std::string& reason);

}  // namespace pelto::d3dx

#endif  // PELTO_PLATFORM_D3DX9_LOAD_WARNING_H_

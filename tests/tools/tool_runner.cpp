#include "tests/tools/tool_runner.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pelto::assets::testing {
namespace {

std::string ShellQuote(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

ScratchDir::ScratchDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "make_assets_test.XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

RunResult RunMakeAssets(const std::vector<std::string>& args, const ScratchDir& scratch) {
  const std::filesystem::path log = scratch.path() / "stderr.txt";
  std::string command = ShellQuote(PELTO_MAKE_ASSETS_PATH);
  for (const std::string& arg : args) {
    command += ' ';
    command += ShellQuote(arg);
  }
  command += " 2>";
  command += ShellQuote(log.string());
  const int status = std::system(command.c_str());
  RunResult result;
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  const std::vector<std::uint8_t> text = ReadBytes(log);
  result.error_output.assign(text.begin(), text.end());
  std::error_code ignored;
  std::filesystem::remove(log, ignored);
  return result;
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pelto::assets::testing

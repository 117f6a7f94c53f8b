// tesselbrook-cli: converts files with one of the presets, as the window's Convert does.

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/console_batch.h"
#include "cli/output_folder.h"
#include "engine/conversion_run.h"
#include "engine/presets.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "settings/files_at_once.h"

namespace {

constexpr int kExitConverted = 0;
constexpr int kExitNotAllConverted = 1;
constexpr int kExitUsage = 2;
// Both codes are 128 plus the signal's number: SIGINT is 2, which gives 130, and SIGTERM is 15,
// which gives 143.
constexpr int kExitStopped = 130;  // as a shell reports an interrupt
constexpr int kExitClosed = 143;   // as a shell reports a termination request

// The preset range "0 to 5" is plain text here, while the parser uses kPresetCount, so a change to
// the number of presets must be made in both.
constexpr const char* kUsage =
    "usage: tesselbrook-cli [--preset INDEX] [--output FOLDER] [--jobs N] [--keep-logs FOLDER]\n"
    "                       FILE...\n"
    "       tesselbrook-cli --list-presets\n"
    "       tesselbrook-cli --version\n"
    "\n"
    "Converts each FILE into an MP4 file with one of the presets, as the window's Convert does.\n"
    "Each FILE gets one line on standard output: its path, a tab and its status (\"Converted\",\n"
    "\"Stopped\", \"Error: ...\", \"Not converted\"); a converted file's line ends with a tab and\n"
    "its output's path. Why a file failed follows its line on standard error, indented, and a\n"
    "summary of the batch ends it there (\"8 converted \u00b7 1 failed \u00b7 12 min 40 s\").\n"
    "\n"
    "Options:\n"
    "  --preset INDEX      the preset, 0 to 5 (see --list-presets); default 0\n"
    "  --output FOLDER     where the outputs go; default: the folder the window remembers,\n"
    "                      else the videos folder\n"
    "  --jobs N            how many files convert at the same time, 1 or more (more than\n"
    "                      the files given converts them all at once); default: the\n"
    "                      number chosen in the window's settings, else 1\n"
    "  --keep-logs FOLDER  keeps each file's encoder log there as \"<output name>.log\";\n"
    "                      default: no log is kept\n"
    "  --list-presets      lists the presets with their indexes and ends\n"
    "  --version           prints the program's version and ends\n"
    "  -h, --help          prints this help and ends\n"
    "  --                  every word after it is a FILE, even one that starts with \"-\"\n"
    "\n"
    "Exit codes:\n"
    "  0    every file converted\n"
    "  1    some file did not convert\n"
    "  2    bad options, or a batch that cannot start (no files, no output folder)\n"
    "  130  stopped by Ctrl+C: the current file ends \"Stopped\"\n"
    "  143  ended by a termination request or another signal that would end it\n";

// The optionals tell an option that was not given from one given an empty value: --output ""
// counts as given, so the default folder is not looked up.
struct Options {
  int presetIndex = 0;
  std::optional<std::string> outputFolder;
  std::optional<std::string> keepLogs;
  std::optional<int> filesAtOnce;
  std::vector<std::filesystem::path> files;
  bool listPresets = false;
  bool help = false;
  bool version = false;
};

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tesselbrook-cli: %s\n", message.c_str());
  return kExitUsage;
}

// Takes exactly one digit, so "12", "-1" and an empty text are refused. This form can express at
// most ten presets.
std::optional<int> PresetIndexFrom(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] >= '0' + tb::kPresetCount) return std::nullopt;
  return text[0] - '0';
}

// Whole numbers from 1 up, in plain digits, however large: a batch never converts more files at
// once than it has.
std::optional<int> FilesAtOnceFrom(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  int files = 0;
  for (const char digit : text) {
    const int value = digit - '0';
    // Tests for overflow before multiplying and then stays at INT_MAX. With a 32-bit int,
    // 214748364 followed by 7 still fits and gives 2147483647; followed by 8 it exceeds the limit
    // (2147483647 - 8) / 10 = 214748363 and is capped.
    files = files > (INT_MAX - value) / 10 ? INT_MAX : files * 10 + value;
  }
  // Only zeros, such as "0" or "000", end up here as 0 and are refused.
  return files >= 1 ? std::optional<int>(files) : std::nullopt;
}

// Fills the options or returns the one-line error.
std::optional<std::string> Parse(const std::vector<std::string>& words, Options& options) {
  bool optionsEnded = false;
  const std::size_t count = words.size();
  // The first word is the program's own name.
  for (std::size_t at = 1; at < count; ++at) {
    const std::string& word = words[at];
    // An empty word and a lone "-" count as files, not as options.
    if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
      // By its full path, as the window's list holds it.
      options.files.push_back(tb::platform::AbsolutePath(tb::Utf8ToPath(word)));
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--list-presets") {
      options.listPresets = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--preset" || word == "--output" || word == "--keep-logs" ||
               word == "--jobs") {
      // The next word is taken as the value whatever it looks like: "--output --jobs" names a
      // folder "--jobs". When an option is repeated, the last value wins.
      if (at + 1 >= count) return word + " needs a value";
      const std::string& value = words[++at];
      if (word == "--jobs") {
        options.filesAtOnce = FilesAtOnceFrom(value);
        if (!options.filesAtOnce) return "bad number of files at once '" + value + "' (1 or more)";
      } else if (word == "--output") {
        options.outputFolder = value;
      } else if (word == "--keep-logs") {
        options.keepLogs = value;
      } else if (const auto index = PresetIndexFrom(value)) {
        // Only --preset gets this far, as the branches above took the other three options.
        options.presetIndex = *index;
      } else {
        return "bad preset index '" + value + "' (0 to " + std::to_string(tb::kPresetCount - 1) +
               ", see --list-presets)";
      }
    } else {
      return "unknown option '" + word + "'";
    }
  }
  return std::nullopt;
}

// How many files a batch converts at once when --jobs does not say: as the window would.
int DefaultFilesAtOnce() {
  tb::settings::Preferences store;
  return tb::settings::FilesAtOnceForBatch(store);
}

}  // namespace

int main(int argc, char** argv) {
  tb::platform::PrepareConsole();
  Options options;
  // The whole command line is parsed before any option acts, so "--help --bogus" reports the
  // unknown option and exits with 2 instead of printing the help.
  if (const auto error = Parse(tb::platform::ProgramArguments(argc, argv), options)) {
    return UsageError(*error);
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return kExitConverted;
  }
  if (options.version) {
    // The two literals are joined at compile time, so the macro must expand to a quoted string.
    std::puts("Tesselbrook " TESSELBROOK_VERSION);
    return kExitConverted;
  }
  if (options.listPresets) {
    for (int index = 0; index < tb::kPresetCount; ++index) {
      std::printf("%d\t%s\n", index, tb::PresetLabel(index).c_str());
    }
    return kExitConverted;
  }

  const std::string outputFolder =
      options.outputFolder ? *options.outputFolder : tb::cli::DefaultOutputFolder();
  std::filesystem::path keepLogs;
  if (options.keepLogs) {
    keepLogs = tb::Utf8ToPath(*options.keepLogs);
    // Checked before the batch starts, so that a mistyped folder ends the program with the usage
    // code and no file is converted.
    if (!tb::platform::DirectoryExists(keepLogs)) {
      return UsageError("the folder for the logs does not exist: " + *options.keepLogs);
    }
  }
  tb::BatchJob job;
  job.sources = options.files;
  job.outputFolder = tb::Utf8ToPath(outputFolder);
  job.preset = options.presetIndex;
  // The stored setting is read only when --jobs was not given.
  job.filesAtOnce = options.filesAtOnce ? *options.filesAtOnce : DefaultFilesAtOnce();
  // One answer serves twice: it asks the batch for estimates and tells the console object whether
  // to show them.
  job.estimate = tb::platform::StandardErrorIsTerminal();
  tb::System system;
  tb::cli::ConsoleBatch batch(job.sources, job.estimate, keepLogs, system);
  // Comes before the batch runs, so that an interrupt during it is taken as a request and the
  // remaining lines and the exit code still follow.
  tb::platform::CatchInterrupts();
  const std::uint32_t start = system.TickCount();
  // The same object is passed twice, once as the observer that prints outcomes and once as the
  // control that brings in interrupts.
  tb::RunBatch(job, batch, batch, system);
  // Runs after a refusal too, when no row has its line yet, and before the summary so that the
  // summary comes last.
  batch.PrintRowsNotReached();
  // The unsigned difference stays right when the 32-bit count wraps: from 4294967290 to 10 is 16
  // milliseconds.
  if (!batch.Refused()) batch.PrintSummary(system.TickCount() - start);

  // The order decides which code wins: a refusal comes before any interrupt, and an interrupt
  // before the rows' results, so a stopped batch returns 130 even if every file had converted.
  if (batch.Refused()) return kExitUsage;
  if (batch.Interrupted() == tb::platform::Interrupt::Close) return kExitClosed;
  if (batch.Interrupted() == tb::platform::Interrupt::Stop) return kExitStopped;
  return batch.AllConverted() && !batch.Failed() ? kExitConverted : kExitNotAllConverted;
}

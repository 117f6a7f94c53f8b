// A stand-in for the encoder in tests: it follows the script "script.txt" in its own folder, one
// command a line, writing to standard error (which the run puts into the log) as the encoder
// would; a source with a script of its own there, named as the source's file with ".script"
// added, follows that one instead. Standard C++ and the platform layer only, so that it builds
// wherever the engine does.
//
//   say TEXT         TEXT and a line feed; "\r" and "\n" in TEXT stand for CR and LF, "{source}"
//                    and "{destination}" for the paths it got, as the encoder echoes them
//   write TEXT       TEXT alone, with the same escapes
//   progress SECS    one progress line for that position, ended by a CR alone
//   flood LINES      that many progress lines, as fast as it can
//   sleep MS         waits
//   await NAME       waits until the test has made the file NAME in its folder (two minutes at
//                    most, as for "hang"), so that the test sees what it must before this goes on
//   output BYTES [SECONDS]
//                    writes a whole MP4 of that size at the last argument (the destination),
//                    lasting SECONDS (else as long as the latest "Duration:" it said, else 1 s),
//                    then the closing summary that the encoder writes once its outputs are
//                    finished; fewer than 200 bytes are no MP4 at all
//   unfinished BYTES an MP4 of that size cut short (its media data runs past the end, no movie
//                    box) and no summary, as an encoder cut off by a kill leaves it
//   cut BYTES        the same file cut short, then the summary all the same (a forged end)
//   unlogged BYTES   a whole MP4 and no summary, as an encoder whose log's drive was full
//   arguments FILE   writes every argument it got, each followed by a NUL, into FILE
//   hang             waits until it is killed (two minutes at most, so that a test that dies
//                    leaves nothing running for long)
//   exit CODE        ends with that exit code
//   crash            ends as a program that crashes does
//   child            starts another copy of itself that hangs (as an encoder's helper would)
//   silent           unless asked to make a silent sound track, says what the encoder says of a
//                    source without sound and ends with 1, as the encoder does
//   probe TEXT       when asked only to open sources: TEXT and a line feed in the source's
//                    description, after its duration unless a line of its own tells that
//                    ("{input}" stands for the input's number); ignored otherwise
//   version TEXT     nothing while it converts; asked for its version ("-version"), it tells
//                    "ffmpeg version TEXT" (without such a line, a version of 5.1)
//
// Without a script it plays a short, successful conversion. Asked only to open sources (no output
// named), it describes each one as the encoder does, from that source's script: its duration from
// the script's first "say ... Duration:" line, then its "probe" lines, or without any a picture
// and a sound stream; and it ends.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_names.h"
#include "platform/processes.h"
#include "platform/program.h"

namespace {

// The paths it got: the one after the first "-i" and the last argument.
struct Paths {
  std::string source;
  std::string destination;
};

std::string Substituted(std::string text, const Paths& paths) {
  for (const auto& [marker, value] :
       {std::pair<std::string, std::string>{"{source}", paths.source},
        std::pair<std::string, std::string>{"{destination}", paths.destination}}) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size())) {
      text.replace(at, marker.size(), value);
    }
  }
  return text;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == 'r' || text[at + 1] == 'n')) {
      out += text[++at] == 'r' ? '\r' : '\n';
    } else {
      out += text[at];
    }
  }
  return out;
}

void Write(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

std::string ProgressLine(long seconds) {
  char line[160];
  std::snprintf(line, sizeof line,
                "frame=%5ld fps= 25 q=28.0 size=%6ldkB time=%02ld:%02ld:%02ld.00 "
                "bitrate= 512.0kbits/s speed=1.00x    \r",
                seconds * 25, seconds * 64, seconds / 3600, seconds / 60 % 60, seconds % 60);
  return line;
}

void BigEndian(std::string& bytes, std::uint64_t value, int count) {
  for (int at = count - 1; at >= 0; --at) bytes += static_cast<char>((value >> (8 * at)) & 0xFF);
}

std::string Box(const std::string& type, const std::string& content) {
  std::string box;
  BigEndian(box, 8 + content.size(), 4);
  return box + type + content;
}

// A file type box, a movie box with its header (version 0, in milliseconds), and media data that
// fills the file up to its size; or, cut short, the media data's header claiming more than there
// is, without the movie box that an encoder writes at its end.
std::string Mp4File(std::size_t bytes, double seconds, bool whole) {
  constexpr std::size_t kSmallest = 200;
  if (bytes < kSmallest) return std::string(bytes, 'x');
  std::string header(4, '\0');  // version and flags
  BigEndian(header, 0, 4);      // made
  BigEndian(header, 0, 4);      // changed
  BigEndian(header, 1000, 4);   // units a second
  BigEndian(header, static_cast<std::uint64_t>(seconds * 1000 + 0.5), 4);
  header.append(80, '\0');
  const std::string start =
      Box("ftyp", std::string("isom") + std::string("\0\0\x02\0", 4) + "isom");
  const std::string movie = whole ? Box("moov", Box("mvhd", header)) : std::string();
  const std::size_t media = bytes - start.size() - movie.size();
  std::string file = start;
  BigEndian(file, whole ? media : media * 2, 4);
  file += "mdat";
  file.append(media - 8, 'x');
  return file + movie;
}

// The seconds of a duration line's "HH:MM:SS.ss", if it has one.
std::optional<double> DurationIn(const std::string& line) {
  const std::size_t at = line.find("Duration: ");
  int hours = 0, minutes = 0;
  double seconds = 0;
  if (at == std::string::npos ||
      std::sscanf(line.c_str() + at + 10, "%d:%d:%lf", &hours, &minutes, &seconds) != 3) {
    return std::nullopt;
  }
  return hours * 3600.0 + minutes * 60.0 + seconds;
}

void Sleep(long milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace

int main(int argc, char** argv) {
  // Every argument as UTF-8, also where the narrow argv is in the ANSI code page.
  std::vector<std::string> arguments = tb::platform::ProgramArguments(argc, argv);
  if (!arguments.empty()) arguments.erase(arguments.begin());
  // A helper started by the "child" command only waits until it is stopped.
  if (arguments.size() == 1 && arguments[0] == "--hang") {
    Sleep(120000);
    return 0;
  }
  const std::filesystem::path folder = tb::platform::ProgramFile().parent_path();
  if (arguments.size() == 1 && arguments[0] == "-version") {
    std::string version = "5.1.stand-in";
    std::ifstream script(folder / "script.txt");
    for (std::string line; std::getline(script, line);) {
      if (line.starts_with("version ")) version = line.substr(8);
    }
    std::printf("ffmpeg version %s Copyright (c) 2000 the FFmpeg developers\n", version.c_str());
    return 0;
  }
  Paths paths;
  for (std::size_t at = 0; at + 1 < arguments.size(); ++at) {
    if (arguments[at] == "-i" && paths.source.empty()) paths.source = arguments[at + 1];
  }
  if (!arguments.empty()) paths.destination = arguments.back();
  const bool onlyOpens = arguments.size() >= 2 && arguments[arguments.size() - 2] == "-i";
  // The script for a source: its own, else the folder's; without either, a short conversion.
  const auto scriptFor = [&](const std::string& source) {
    std::filesystem::path own = folder / tb::Utf8ToPath(source).filename();
    own += ".script";
    std::ifstream script(std::filesystem::exists(own) ? own : folder / "script.txt");
    std::stringstream commands;
    if (script) {
      commands << script.rdbuf();
    } else {
      commands << "say   Duration: 00:00:01.00, start: 0.000000, bitrate: 900 kb/s\n"
                  "progress 1\noutput 6000\n";
    }
    return commands.str();
  };

  // Asked only what sources hold (no output named): each source's description, as the encoder
  // writes it with its level marks; nothing else of the script is done.
  if (onlyOpens) {
    const auto marked = [](const std::string& line) {
      return line.starts_with("[") ? line : "[info] " + line;
    };
    int input = 0;
    for (std::size_t at = 0; at + 1 < arguments.size(); ++at) {
      if (arguments[at] != "-i") continue;
      const std::string number = std::to_string(input++);
      std::string duration;
      std::vector<std::string> described;
      std::istringstream commands(scriptFor(arguments[at + 1]));
      for (std::string line; std::getline(commands, line);) {
        if (line.starts_with("say ") && duration.empty() &&
            line.find("Duration:") != std::string::npos) {
          duration = Unescape(line.substr(4));
        }
        if (line.starts_with("probe ")) {
          std::string text = Unescape(line.substr(6));
          for (std::size_t mark = text.find("{input}"); mark != std::string::npos;
               mark = text.find("{input}")) {
            text.replace(mark, 7, number);
          }
          described.push_back(text);
        }
      }
      if (described.empty()) {
        described = {"[info]   Stream #" + number +
                         ":0: Video: mpeg4, yuv420p, 320x240, 25 fps, 25 tbr, 25 tbn",
                     "[info]   Stream #" + number + ":1: Audio: mp3, 44100 Hz, stereo, fltp"};
      }
      Write("[info] Input #" + number + ", avi, from '" + arguments[at + 1] + "':\n");
      const bool ownDuration = std::any_of(described.begin(), described.end(), [](auto& line) {
        return line.find("Duration:") != std::string::npos;
      });
      if (!duration.empty() && !ownDuration) Write(marked(duration) + "\n");
      for (const std::string& line : described) Write(line + "\n");
    }
    Write("[fatal] At least one output file must be specified\n");
    return 1;
  }

  std::stringstream commands(scriptFor(paths.source));
  double duration = 1;
  for (std::string line; std::getline(commands, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t blank = line.find(' ');
    const std::string command = line.substr(0, blank);
    const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (command == "say") {
      Write(Substituted(Unescape(value), paths) + "\n");
      if (const auto said = DurationIn(value)) duration = *said;
    } else if (command == "write") {
      Write(Unescape(value));
    } else if (command == "progress") {
      Write(ProgressLine(std::stol(value)));
    } else if (command == "flood") {
      const long lines = std::stol(value);
      for (long at = 0; at < lines; ++at) Write(ProgressLine(at / 25));
    } else if (command == "sleep") {
      Sleep(std::stol(value));
    } else if (command == "await") {
      const std::filesystem::path signal = folder / tb::Utf8ToPath(value);
      for (int waited = 0; waited < 120000 && !std::filesystem::exists(signal); waited += 10) {
        Sleep(10);
      }
    } else if ((command == "output" || command == "unfinished" || command == "cut" ||
                command == "unlogged") &&
               !arguments.empty()) {
      std::istringstream numbers(value);
      std::size_t bytes = 0;
      double seconds = duration;
      double given = 0;
      if (numbers >> bytes >> given) seconds = given;
      {
        std::ofstream out(tb::Utf8ToPath(arguments.back()), std::ios::binary);
        out << Mp4File(bytes, seconds, command == "output" || command == "unlogged");
      }
      if (command == "output" || command == "cut") {
        Write("[info] video:" + std::to_string(bytes / 1024) +
              "kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: "
              "0.500000%\n");
      }
    } else if (command == "arguments") {
      std::ofstream out(folder / value, std::ios::binary);
      for (const std::string& argument : arguments) out << argument << '\0';
    } else if (command == "hang") {
      Sleep(120000);
    } else if (command == "exit") {
      return std::stoi(value);
    } else if (command == "crash") {
      // An access violation: a signal here, an error status on Windows.
      *static_cast<volatile int*>(nullptr) = 0;
    } else if (command == "silent") {
      const bool makesSilence = std::any_of(arguments.begin(), arguments.end(), [](auto& word) {
        return word.find("anullsrc") != std::string::npos;
      });
      if (!makesSilence) {
        Write("[error] Stream map '0:a:0' matches no streams.\n");
        return 1;
      }
    } else if (command == "child") {
      // A log of its own: another copy's helper may still hold one open.
      const std::string log = "child-log-" + std::to_string(std::random_device()()) + ".txt";
      tb::platform::ProcessLaunch helper{
          tb::platform::ProgramFile(), {"--hang"}, folder, folder / log, false};
      if (auto started = tb::platform::StartProcess(helper)) tb::platform::ReleaseProcess(*started);
    }
  }
  return 0;
}

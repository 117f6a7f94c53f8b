// tesselbrook-cli as a user runs it, with the stand-in encoder beside it.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/processes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/processes.h"

namespace tb {
namespace {

using test::ReadFile;
using test::RunTool;

// A second run over the same sources expects the same output names, so an output finished earlier
// is replaced and does not push the new one to "a b (2)". The missing source stands between two
// good ones to show that a failure neither ends the batch nor hides: c still converts, and the
// exit code turns from 0 to 1.
TEST_F(CliTest, ConvertsTheFilesInOrderAndPrintsEachFinalStatus) {
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a b.avi");
  // A path alone, with nothing created at it.
  const std::string missing = PathToUtf8(encoder_.Sources() / "missing.avi");
  const std::string c = encoder_.Source("c.mkv");

  const CliResult all = Cli({"--preset", "5", "--output", Outputs(), a, c});
  EXPECT_EQ(all.exitCode, 0);
  EXPECT_EQ(all.output, ConvertedLine(a, Output("a b")) + ConvertedLine(c, Output("c")));
  EXPECT_TRUE(std::filesystem::exists(Output("a b")));
  EXPECT_TRUE(all.summary.starts_with("2 converted \u00b7 ")) << all.summary;

  const CliResult some = Cli({"--output", Outputs(), a, missing, c});
  EXPECT_EQ(some.exitCode, 1);
  // Why a file failed follows its line, indented, on standard error: in words, then the engine's.
  EXPECT_EQ(some.output, ConvertedLine(a, Output("a b")) + missing +
                             "\tError: Cannot find the file\n  The file is no longer there\n"
                             "  the source does not exist\n" +
                             ConvertedLine(c, Output("c")));
  EXPECT_TRUE(some.summary.starts_with("2 converted \u00b7 1 failed \u00b7 ")) << some.summary;
}

// Exit code 2 means that the batch never began, while 1 means that it ran and a file failed. The
// whole output is compared, so a refusal may print its message and nothing more.
TEST_F(CliTest, RefusesBadOptionsAndBadBatchesWithExitCodeTwo) {
  const std::string a = encoder_.Source("a.avi");
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The values sit at the edges of what is taken: 6 is one past the last preset, 5, and 0 is one
  // below the fewest files at once. "-1" after --jobs has to be read as that option's value and
  // refused as a number, not reported as an unknown option.
  const Case cases[] = {
      {{"--output", Outputs()}, "There are no files to convert!\n"},
      // Every listed file still gets its line.
      {{"--output", Outputs() + "/missing", a},
       "The destination folder does not exist!\n" + a + "\tNot converted\n"},
      {{"--preset", "6", a},
       "tesselbrook-cli: bad preset index '6' (0 to 5, see --list-presets)\n"},
      {{"--preset"}, "tesselbrook-cli: --preset needs a value\n"},
      {{"--fast", a}, "tesselbrook-cli: unknown option '--fast'\n"},
      {{"--jobs", "0", a}, "tesselbrook-cli: bad number of files at once '0' (1 or more)\n"},
      {{"--jobs", "two", a}, "tesselbrook-cli: bad number of files at once 'two' (1 or more)\n"},
      {{"--jobs", "-1", a}, "tesselbrook-cli: bad number of files at once '-1' (1 or more)\n"},
      {{"--jobs"}, "tesselbrook-cli: --jobs needs a value\n"},
  };
  for (const Case& c : cases) {
    const CliResult result = Cli(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_EQ(result.output, c.message);
    // TakeSummary leaves the output whole when it finds no summary, so the comparison above has
    // seen all the text and this confirms that no batch was summed up.
    EXPECT_EQ(result.summary, "");
  }
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
}

TEST_F(CliTest, HelpListsEveryOptionWithItsDefaultAndTheExitCodes) {
  const CliResult help = Cli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // The line break and two spaces pin an entry to the start of its line, and the space after it
  // ends the word: "\n  1 " is not satisfied by the line for 130, nor "\n  --preset INDEX " by a
  // mention inside another option's text.
  for (const char* line :
       {"\n  --preset INDEX ", "\n  --output FOLDER ", "\n  --jobs N ", "\n  --keep-logs FOLDER ",
        "\n  --list-presets ", "\n  --version ", "\n  -h, --help ", "\n  0 ", "\n  1 ", "\n  2 ",
        "\n  130 ", "\n  143 "}) {
    EXPECT_NE(help.output.find(line), std::string::npos) << line;
  }
  // Each option that takes a value says what it is without one.
  for (const char* option : {"--preset", "--output", "--jobs", "--keep-logs"}) {
    const std::size_t at = help.output.find(std::string("\n  ") + option);
    // The entry runs up to the next line that has a dash right after two spaces, so deeper
    // indented continuation lines still belong to it. The search starts at + 1 because the entry's
    // own beginning matches too. For a last entry next is npos, and substr then takes the rest of
    // the text.
    const std::size_t next = help.output.find("\n  -", at + 1);
    EXPECT_NE(help.output.substr(at, next - at).find("default"), std::string::npos) << option;
  }
}

TEST_F(CliTest, SeveralFilesAtOnceConvertEachOfThem) {
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  const std::string b = encoder_.Source("b.avi");
  const std::string c = encoder_.Source("c.avi");
  const CliResult result = Cli({"--jobs", "2", "--output", Outputs(), a, b, c});
  EXPECT_EQ(result.exitCode, 0);
  // Each file's line comes as it ends, so files side by side may end in either order.
  std::multiset<std::string> lines;
  std::istringstream output(result.output);
  // getline drops the line break, which is put back so that the lines equal what ConvertedLine
  // builds. A multiset keeps duplicates, so a file reported twice fails the comparison, where a
  // set would hide it.
  for (std::string line; std::getline(output, line);) lines.insert(line + "\n");
  EXPECT_EQ(lines, (std::multiset<std::string>{ConvertedLine(a, Output("a")),
                                               ConvertedLine(b, Output("b")),
                                               ConvertedLine(c, Output("c"))}));
  EXPECT_TRUE(result.summary.starts_with("3 converted \u00b7 ")) << result.summary;
  // More than there are files: all of them at once.
  EXPECT_EQ(Cli({"--jobs", "1000000", "--output", Outputs(), a, b, c}).exitCode, 0);
  // Twenty nines in a row exceed the largest 64-bit number, 18446744073709551615. The option still
  // has to count as "very many" and not be refused as 'two' is.
  EXPECT_EQ(Cli({"--jobs", "99999999999999999999", "--output", Outputs(), a}).exitCode, 0);
}

// The first and the last line are pinned, with indexes 0 and 5, the range that the refusal of a
// bad preset names. Since the output must end with the last preset's line, nothing may follow it.
TEST_F(CliTest, ListsThePresets) {
  const CliResult result = Cli({"--list-presets"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.output.starts_with(
      "0\tSony PS3 HD 1080p - 1920x1080, MPEG4 H.264, 5 Mbit/s - AAC, 320 Kbit/s, 48 kHz\n"));
  EXPECT_TRUE(result.output.ends_with(
      "5\tSony PS Vita - 960x544, MPEG4 H.264, 1.5 Mbit/s - AAC, 128 Kbit/s, 48 kHz\n"));
}

// Both interrupts end the batch in the same way for the files: the running one is stopped, the
// waiting one is never begun, and nothing unfinished stays. The exit code alone tells them apart.
TEST_F(CliTest, AnInterruptStopsAndATerminationClosesLeavingNoEncoderBehind) {
  struct Case {
    platform::Interrupt interrupt;
    int exitCode;
  };
  for (const Case& c :
       {Case{platform::Interrupt::Stop, 130}, Case{platform::Interrupt::Close, 143}}) {
    // The script ends in a hang, so the encoder cannot finish by itself and the interrupt is sure
    // to come in the middle of the first file.
    encoder_.Script(
        "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\nhang\n");
    const std::string a = encoder_.Source("a.avi");
    const std::string b = encoder_.Source("b.avi");
    const std::filesystem::path output =
        encoder_.Sources() / ("cli-output-" + std::to_string(c.exitCode) + ".txt");
    // Started directly, because Cli returns only after the program has ended and would leave no
    // moment to interrupt it.
    auto cli = platform::StartProcess(
        {program_, {"--output", Outputs(), a, b}, encoder_.Sources(), output});
    ASSERT_TRUE(cli);
    // An unfinished output shows that the encoder is at work. The second condition ends the wait
    // if the program dies early, which would otherwise loop for ever.
    while (encoder_.UnfinishedOutputs().empty() && platform::IsProcessRunning(*cli)) {
      test::SleepMilliseconds(5);
    }
    if (!test::InterruptProcess(*cli, c.interrupt)) {
      // Nothing has asked the program to end at this point and its encoder hangs, so it is stopped
      // and released before the skip leaves the test.
      platform::StopProcess(*cli);
      platform::ReleaseProcess(*cli);
      GTEST_SKIP() << "this system cannot send that interrupt to one process";
    }
    while (platform::IsProcessRunning(*cli)) test::SleepMilliseconds(5);
    platform::ReleaseProcess(*cli);

    EXPECT_EQ(cli->exitCode, c.exitCode);
    std::string printed = test::ReadToolOutput(output);
    // TakeSummary also cuts the summary off printed, so it has to run before the exact comparison
    // of the two lines below.
    EXPECT_TRUE(TakeSummary(printed).starts_with("1 stopped \u00b7 1 not converted \u00b7 "));
    EXPECT_EQ(printed, a + "\tStopped\n" + b + "\tNot converted\n");
    EXPECT_FALSE(std::filesystem::exists(Output("a")));
    EXPECT_TRUE(encoder_.UnfinishedOutputs().empty());
    EXPECT_EQ(encoder_.RunningEncoders(), 0);
  }
}

TEST_F(CliTest, EveryListedFileGetsOneLineAndNoNameCanSplitItOrDriveTheTerminal) {
  encoder_.Script(test::SuccessfulScript());
  const std::string plain = encoder_.Source("plain.avi");
  std::string shown = plain;
  // A name with a line break and a terminal's colour sequence, where names may hold them.
  const std::filesystem::path tricky = encoder_.Sources() / "two\nlines \x1b[31mred.avi";
  test::WriteFile(tricky, "not really a video");
  std::vector<std::string> files{plain};
  std::string expected = ConvertedLine(plain, Output("plain"));
  if (std::filesystem::exists(tricky)) {
    // The two names are treated differently. The source is shown with its line break spelt \n and
    // its escape byte spelt \x1B, so it can still be recognised; the output's real name gets an
    // underscore for each of the two. The bracket and the rest stay as they are.
    files.push_back(PathToUtf8(tricky));
    // The output's name holds no character that the consoles' drives refuse.
    expected += PathToUtf8(encoder_.Sources()) + "/two\\nlines \\x1B[31mred.avi\tConverted\t" +
                Outputs() + "/Converted-two_lines _[31mred.mp4\n";
  }
  std::vector<std::string> arguments{"--output", Outputs()};
  arguments.insert(arguments.end(), files.begin(), files.end());
  const CliResult result = Cli(arguments);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, expected);
}

// The system follows the link to real/sub first and then goes up to real, which gives real/v.mkv.
// Shortening "link/.." as mere text would give the v.mkv beside the link, and that decoy exists,
// so the mistake would convert the wrong file without any error.
TEST_F(CliTest, ANameWithDotDotIsTheFileTheSystemFindsThroughTheLink) {
  std::filesystem::create_directories(encoder_.Sources() / "real" / "sub");
  test::WriteFile(encoder_.Sources() / "real" / "v.mkv", "the real one");
  test::WriteFile(encoder_.Sources() / "v.mkv", "another file");
  std::error_code unsupported;
  std::filesystem::create_directory_symlink(encoder_.Sources() / "real" / "sub",
                                            encoder_.Sources() / "link", unsupported);
  if (unsupported) GTEST_SKIP() << "this system's library cannot create links";
  encoder_.Script("arguments received.bin\n" + test::SuccessfulScript());
  const std::string viaLink = PathToUtf8(encoder_.Sources() / "link" / ".." / "v.mkv");
  const CliResult result = Cli({"--output", Outputs(), viaLink});
  EXPECT_EQ(result.output, ConvertedLine(viaLink, Output("v")));
  const std::string received = ReadFile(encoder_.EncoderFolder() / "received.bin");
  // The recorded arguments are separated by null bytes. The null is added as a character because a
  // literal "-i\0" would lose it on becoming a std::string.
  const std::size_t input = received.find(std::string("-i") + '\0');
  ASSERT_NE(input, std::string::npos);
  // The 3 skips "-i" and its null. With input at 10 and the next null at 40, the path starts at 13
  // and is 40 - 10 - 3 = 27 bytes long.
  const std::string source = received.substr(input + 3, received.find('\0', input + 3) - input - 3);
  // Equivalence asks whether both paths reach one file, so the program may hand the encoder any
  // spelling of it.
  EXPECT_TRUE(
      std::filesystem::equivalent(Utf8ToPath(source), encoder_.Sources() / "real" / "v.mkv"));
}

TEST_F(CliTest, KeepsItsLogInAFolderOfItsOwnThatNothingPlantedCanBlockAndThatGoesAtTheEnd) {
  // Whatever someone left in the shared temporary folder under the log's old fixed name.
  const std::filesystem::path temporary = platform::TempFolder();
  const std::filesystem::path planted = temporary / "conversion_output1.txt";
  test::WriteFile(planted, "x: Invalid argument\n");
  // Without permissions an ordinary user can neither read nor overwrite the file, so a program
  // that still relied on this name would fail to convert.
  std::filesystem::permissions(planted, std::filesystem::perms::none);
  // The program's own folders; the tests' folders come and go beside them.
  const auto programFolders = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("tesselbrook-") && !name.starts_with("tesselbrook-test-")) {
        found.push_back(entry.path());
      }
    }
    return found;
  };
  // Folders of other runs may already be here, so the test asks that the run changes nothing, not
  // that no folder exists.
  const std::vector<std::filesystem::path> before = programFolders();
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  const CliResult result = Cli({"--output", Outputs(), a});
  EXPECT_EQ(result.output, ConvertedLine(a, Output("a")));
  EXPECT_EQ(programFolders(), before);
  // The permissions have to come back before the file can be read. It is removed afterwards
  // because it lies in the shared temporary folder, outside the fixture's own.
  std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile(planted), "x: Invalid argument\n");
  std::filesystem::remove(planted);
}

TEST_F(CliTest, KeepsEachFilesEncoderLogWhereAskedAndTellsWhyAFileFailed) {
  // {source} becomes the path of the file being converted, as the expected last line shows. The
  // failure is told in three steps: the status, a plain explanation, and the encoder's own line.
  encoder_.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\n"
      "say {source}: Invalid data found when processing input\nexit 1\n");
  const std::string a = encoder_.Source("a.avi");
  std::filesystem::create_directories(encoder_.Sources() / "logs");
  const CliResult result =
      Cli({"--output", Outputs(), "--keep-logs", PathToUtf8(encoder_.Sources() / "logs"), a});
  EXPECT_EQ(result.output, a +
                               "\tError: Invalid data found when processing input\n"
                               "  The file is damaged or is not a video\n  " +
                               a + ": Invalid data found when processing input\n");
  const std::string kept = ReadFile(encoder_.Sources() / "logs" / "Converted-a.log");
  EXPECT_NE(kept.find("Duration: 00:00:03.00"), std::string::npos) << kept;

  // A missing log folder is refused like a missing output folder, before the batch, and is not
  // created.
  EXPECT_EQ(Cli({"--keep-logs", PathToUtf8(encoder_.Sources() / "missing"), a}).exitCode, 2);
}

TEST_F(CliTest, AKeptLogNeverReplacesAListedFile) {
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  // This is exactly the name that the log of a.avi would take, since outputs, logs and sources
  // share one folder here. The log has to move on to "Converted-a (2).log".
  const std::filesystem::path listed = encoder_.Sources() / "Converted-a.log";
  test::WriteFile(listed, "a file of its own");
  const std::string folder = PathToUtf8(encoder_.Sources());
  const CliResult result = Cli({"--output", folder, "--keep-logs", folder, a, PathToUtf8(listed)});
  EXPECT_EQ(test::ReadFile(listed), "a file of its own");
  EXPECT_NE(test::ReadFile(encoder_.Sources() / "Converted-a (2).log").find("Duration: 00:00:03"),
            std::string::npos);
}

// What users and broken tools leave in an output folder, and what a broken encoder leaves: each
// is told for what it is.
TEST_F(CliTest, ALeftoverListedToBeRescuedIsConvertedAndNeverSweptAway) {
  encoder_.Script(test::SuccessfulScript());
  const std::filesystem::path leftover =
      encoder_.Outputs() / "tesselbrook-unfinished-zzzzzzzzzzzzzzzz.part";
  // The name is that of an unfinished output, it lies in the folder that this run sweeps, and no
  // running program holds it. Being listed is all that keeps it from removal.
  test::WriteFile(leftover, "what a crash left");
  const std::string listed = PathToUtf8(leftover);
  EXPECT_EQ(Cli({"--output", Outputs(), listed}).output,
            ConvertedLine(listed, Output("tesselbrook-unfinished-zzzzzzzzzzzzzzzz")));
  EXPECT_EQ(test::ReadFile(leftover), "what a crash left");
}

TEST_F(CliTest, AManifestAsTheEncoderReadsItIsNoVideo) {
  encoder_.Script(test::SuccessfulScript());
  const std::filesystem::path manifest = encoder_.Sources() / "manifest.mp4";
  // The comment puts 5008 bytes before <mpd>: 4 to open it, 5000 dashes, 3 to close it and a line
  // break. A look at the first 4096 bytes would not reach the tag. The name ends in .mp4 and the
  // encoder is scripted to succeed, so the refusal has to come from the program's own look at the
  // content.
  test::WriteFile(manifest, "<!--" + std::string(5000, '-') + "-->\n<mpd></mpd>\n");
  const std::string listed = PathToUtf8(manifest);
  const std::string output = Cli({"--output", Outputs(), listed}).output;
  EXPECT_TRUE(output.starts_with(listed + "\tError: Not a video file\n")) << output;
  EXPECT_FALSE(std::filesystem::exists(Output("manifest")));
}

TEST_F(CliTest, AFileCutShortIsNeverConvertedWhateverTheEncoderSays) {
  // A whole summary and exit 0, and half a file.
  encoder_.Script("say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\ncut 6000\n");
  const std::string a = encoder_.Source("a.avi");
  const CliResult result = Cli({"--output", Outputs(), a});
  EXPECT_TRUE(result.output.starts_with(a + "\tError: The converted file is incomplete\n"))
      << result.output;
  // The final name must stay free: a file there would pass for a whole video.
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
}

TEST_F(CliTest, TheReasonsLinesEscapeTheNamesInThemAsTheStatusLinesDo) {
  encoder_.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\n"
      "say [error] {source}: Invalid data found when processing input\nexit 1\n");
  const std::filesystem::path tricky = encoder_.Sources() / "two\nlines.avi";
  test::WriteFile(tricky, "not really a video");
  if (!std::filesystem::exists(tricky)) GTEST_SKIP() << "no line breaks in names here";
  const std::string shown = PathToUtf8(encoder_.Sources()) + "/two\\nlines.avi";
  // The encoder's message carries the name with its line break, yet the reason has to stay on one
  // line, with the break escaped and the leading "[error] " gone.
  EXPECT_EQ(Cli({"--output", Outputs(), PathToUtf8(tricky)}).output,
            shown +
                "\tError: Cannot convert this file\n"
                "  The file is damaged or is not a video\n  " +
                shown + ": Invalid data found when processing input\n");
}

TEST_F(CliTest, AKeptLogReplacesALinkAtItsNameAndNeverWritesThroughIt) {
  const std::filesystem::path logs = encoder_.Sources() / "logs";
  std::filesystem::create_directories(logs);
  const std::filesystem::path precious = encoder_.Sources() / "precious.txt";
  test::WriteFile(precious, "precious");
  std::error_code unsupported;
  // Opening the log's name for writing would follow this link and empty the file behind it.
  // Putting a new file in the link's place leaves the target alone.
  std::filesystem::create_symlink(precious, logs / "Converted-a.log", unsupported);
  if (unsupported) GTEST_SKIP() << "this system's library cannot create links";
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  const CliResult result = Cli({"--output", Outputs(), "--keep-logs", PathToUtf8(logs), a});
  EXPECT_EQ(result.output, ConvertedLine(a, Output("a")));
  EXPECT_EQ(test::ReadFile(precious), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(logs / "Converted-a.log"));
  EXPECT_NE(test::ReadFile(logs / "Converted-a.log").find("Duration: 00:00:03.00"),
            std::string::npos);
  // One entry means that the log took the link's own name, without a "(2)" beside it, and that no
  // temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(logs),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(CliTest, AKilledRunLeavesNoEncoderRunningAndTheNextStartRemovesWhatItLeft) {
  // "say {source}" writes the source's path into the log, by which the killed program's folder is
  // found below. The hang keeps the encoder alive until the kill.
  encoder_.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\nsay {source}\n"
      "unfinished 6000\nhang\n");
  const std::string a = encoder_.Source("a.avi");
  // Not in a group of its own: the kill reaches the program alone, as a crash would.
  auto cli = platform::StartProcess({program_,
                                     {"--output", Outputs(), a},
                                     encoder_.Sources(),
                                     encoder_.Sources() / "killed.txt",
                                     false});
  ASSERT_TRUE(cli);
  const auto written = [&] {
    const auto unfinished = encoder_.UnfinishedOutputs();
    // The size is checked as well as the file's presence, since a file can be seen before its 6000
    // bytes are in it.
    return unfinished.size() == 1 && std::filesystem::file_size(unfinished[0]) == 6000;
  };
  ASSERT_TRUE(test::Eventually(written));
  // The killed program's own folder: the one whose log names this source.
  std::filesystem::path left;
  for (const auto& entry : std::filesystem::directory_iterator(platform::TempFolder())) {
    const std::filesystem::path log = entry.path() / "conversion_output1.txt";
    if (std::filesystem::exists(log) && ReadFile(log).find(a) != std::string::npos) {
      left = entry.path();
    }
  }
  // An empty path exists nowhere, so without this stop the last check of the test would pass even
  // if the folder had never been found.
  ASSERT_FALSE(left.empty());
  platform::StopProcess(*cli);
  // Its files stay held until its last thread has ended, which can come after the encoder's end:
  // the encoder is told of the kill when the thread that started it ends.
  EXPECT_TRUE(test::Eventually([&] { return !platform::IsProcessRunning(*cli); }));
  platform::ReleaseProcess(*cli);
  EXPECT_TRUE(test::Eventually([&] { return encoder_.RunningEncoders() == 0; }));
  // Nothing under the final name; what it left is recognisably unfinished.
  EXPECT_FALSE(std::filesystem::exists(Output("a")));
  EXPECT_EQ(encoder_.UnfinishedOutputs().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(left));

  encoder_.Script(test::SuccessfulScript());
  const std::string b = encoder_.Source("b.avi");
  // This start sweeps both places, the output folder and the temporary folder. It comes after the
  // killed program has fully ended, because files still held would count as those of a running
  // copy and stay.
  EXPECT_EQ(Cli({"--output", Outputs(), b}).output, ConvertedLine(b, Output("b")));
  EXPECT_TRUE(encoder_.UnfinishedOutputs().empty());
  EXPECT_FALSE(std::filesystem::exists(left));
}

}  // namespace
}  // namespace tb

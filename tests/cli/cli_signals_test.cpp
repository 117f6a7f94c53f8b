// What only POSIX systems have: signals from anyone, pipes named in the file system, a home folder
// from the environment.

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "engine/listed_sources.h"
#include "engine/program_temp_folder.h"
#include "engine/unfinished_output.h"
#include "platform/folders.h"
#include "platform/processes.h"
#include "tests/cli/cli_fixture.h"
#include "tests/support/processes.h"

namespace tb {
namespace {

TEST_F(CliTest, EverySignalThatWouldEndItClosesTheBatchAndLeavesNoEncoderRunning) {
  for (int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(signal);
    encoder_.Script(
        "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\nhang\n");
    const std::string a = encoder_.Source("a.avi");
    const std::string b = encoder_.Source("b.avi");
    const std::filesystem::path printed =
        encoder_.Sources() / ("printed-" + std::to_string(signal) + ".txt");
    auto cli = platform::StartProcess(
        {program_, {"--output", Outputs(), a, b}, encoder_.Sources(), printed});
    ASSERT_TRUE(cli);
    ASSERT_TRUE(test::Eventually([&] { return !encoder_.UnfinishedOutputs().empty(); }));
    ::kill(static_cast<pid_t>(cli->id), signal);
    ASSERT_TRUE(test::Eventually([&] { return !platform::IsProcessRunning(*cli); }));
    platform::ReleaseProcess(*cli);
    EXPECT_EQ(cli->exitCode, 143);
    std::string lines = test::ReadToolOutput(printed);
    EXPECT_NE(TakeSummary(lines), "");
    EXPECT_EQ(lines, a + "\tStopped\n" + b + "\tNot converted\n");
    EXPECT_FALSE(std::filesystem::exists(Output("a")));
    EXPECT_TRUE(encoder_.UnfinishedOutputs().empty());
    EXPECT_EQ(encoder_.RunningEncoders(), 0);
  }
}

TEST_F(CliTest, APipeNamedAsASourceIsRefusedAtOnceAndNeverHandedToTheEncoder) {
  const std::filesystem::path pipe = encoder_.Sources() / "pipe.avi";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  encoder_.Script(test::SuccessfulScript());
  const std::string a = encoder_.Source("a.avi");
  const CliResult result = Cli({"--output", Outputs(), pipe.string(), a});
  EXPECT_EQ(result.output, pipe.string() +
                               "\tError: Not a video file\n  The file is not a video\n"
                               "  the source is a folder, a device or a pipe, not a file\n" +
                               ConvertedLine(a, Output("a")));
  EXPECT_EQ(result.exitCode, 1);
}

// Sets an environment variable, or unsets it, for as long as it lives.
class VariableAs {
 public:
  VariableAs(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = ::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~VariableAs() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  VariableAs(const VariableAs&) = delete;
  VariableAs& operator=(const VariableAs&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// Another copy starting while this one makes its files: the other's start-up sweep removes what
// copies that no longer run left, and must never take a file of this one's between its making and
// its hold. strace widens that moment: each lock that the program takes waits a second and a
// half first.
TEST_F(CliTest, AnotherCopysSweepNeverTakesAFileBetweenItsMakingAndItsHold) {
  const std::filesystem::path strace = "/usr/bin/strace";
  if (!std::filesystem::exists(strace) ||
      test::RunTool(strace, {"-o", "/dev/null", "/bin/true"}).exitCode != 0) {
    GTEST_SKIP() << "no strace here, or it may not trace";
  }
  // The encoder writes its file and goes on a while, as a long film's encoder does.
  encoder_.Script(
      "say   Duration: 00:00:03.00, start: 0.000000, bitrate: 900 kb/s\noutput 6000\nsleep 1000\n");
  const std::string a = encoder_.Source("a.avi");
  const std::filesystem::path printed = encoder_.Sources() / "printed.txt";
  // A temporary folder of the test's own: the sweeps below never touch another program's.
  const std::filesystem::path temporary = encoder_.Sources() / "temporary";
  std::filesystem::create_directory(temporary);
  const VariableAs temporaryFolder("TMPDIR", PathToUtf8(temporary));
  // A sanitizer build's leak checker cannot work in a traced program and would end it with an
  // error of its own; every other test of the program still checks its leaks.
  const char* sanitizerOptions = ::getenv("ASAN_OPTIONS");
  const VariableAs noLeakCheckWhileTraced(
      "ASAN_OPTIONS", std::string(sanitizerOptions ? sanitizerOptions : "") + " detect_leaks=0");
  auto cli = platform::StartProcess(
      {strace,
       {"-f", "-o", "/dev/null", "-e", "trace=flock", "-e", "inject=flock:delay_enter=1500000",
        PathToUtf8(program_), "--output", Outputs(), a},
       encoder_.Sources(),
       printed});
  ASSERT_TRUE(cli);
  // The other copy's sweeps, as copies starting one after another would make them: its
  // temporary folder's, then the output folder's, and again while the encoder works.
  System system;
  const ListedSources none(system, {});
  int foldersTaken = 0;
  int filesTaken = 0;
  while (platform::IsProcessRunning(*cli)) {
    if (foldersTaken == 0) {
      foldersTaken += RemoveAbandonedProgramFolders(temporary);
    } else if (filesTaken == 0 || encoder_.RunningEncoders() > 0) {
      filesTaken += RemoveAbandonedOutputs(system, encoder_.Outputs(), none);
    }
    test::SleepMilliseconds(2);
  }
  platform::ReleaseProcess(*cli);
  if (foldersTaken == 0 || filesTaken == 0) GTEST_SKIP() << "the sweeps missed the moment";
  std::string lines = test::ReadToolOutput(printed);
  EXPECT_TRUE(TakeSummary(lines).starts_with("1 converted \u00b7")) << lines;
  EXPECT_EQ(lines, ConvertedLine(a, Output("a")));
}

TEST(UserFolders, WithoutAHomeThereAreNoneRatherThanFoldersAtTheRoot) {
  const VariableAs home("HOME", std::nullopt);
  const VariableAs config("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_TRUE(platform::VideosFolder().empty());
  EXPECT_TRUE(platform::UserConfigFolder().empty());
}

}  // namespace
}  // namespace tb

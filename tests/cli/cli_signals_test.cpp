// What only POSIX systems have: signals from anyone, pipes named in the file system, a home folder
// from the environment.

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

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

// Unsets an environment variable for as long as it lives.
class WithoutVariable {
 public:
  explicit WithoutVariable(const char* name) : name_(name) {
    if (const char* value = ::getenv(name)) saved_ = value;
    ::unsetenv(name);
  }
  ~WithoutVariable() {
    if (saved_) ::setenv(name_, saved_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(UserFolders, WithoutAHomeThereAreNoneRatherThanFoldersAtTheRoot) {
  const WithoutVariable home("HOME");
  const WithoutVariable config("XDG_CONFIG_HOME");
  EXPECT_TRUE(platform::VideosFolder().empty());
  EXPECT_TRUE(platform::UserConfigFolder().empty());
}

}  // namespace
}  // namespace tb

// orvane-roll as users run it: its real stdout, stderr and exit status.
// The golden file is regenerated with:
//   build/orvane-roll 1765500179 > tests/golden/roll_1765500179.txt
// and the diff reviewed like code (never edited by hand).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capture.h"
#include "orvane/generation/star.h"

// Runs the built orvane-roll program as a child process and checks what users see: its stdout,
// stderr and exit status for good keys, no keys, bad arguments, --help and a failing write, plus a
// byte-for-byte match with a stored golden file. runRoll spawns the program with posix_spawn,
// drains both pipes, waits for the child and returns an Outcome; every test goes through it.
// libraryOutput builds the expected text in-process from Star, so the program must print exactly
// what regenerate and printReport write for the same keys. The child inherits this process's
// environment through environ.
extern char** environ;

namespace orvane {
namespace {

using test_support::capture;

// exitCode stays -1 when the program could not be started or was ended by a signal, so any test
// expecting 0, 1 or 2 then fails.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs orvane-roll; its stdout goes to `stdoutPath` instead of the pipe when one is given.
Outcome runRoll(const std::vector<std::string>& args, const char* stdoutPath = nullptr) {
  // posix_spawn takes mutable char pointers, so the program name and each argument are copied into
  // strings that live until the call returns; the list ends with nullptr as execve requires.
  std::vector<char*> argv;
  std::string program = ORVANE_ROLL_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Index 0 of each pair is the read end kept here; index 1 is the write end handed to the child
  // as stdout or stderr.
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "pipe failed";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With a path, fd 1 is opened on that file in the child without O_CREAT, so the path must
  // already exist; the out pipe then carries nothing and reaches end of file once the child exits.
  if (stdoutPath != nullptr) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  // The child closes its copies of the read ends so that only this process reads the pipes.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = 0;
  Outcome run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "could not start " << program;
    return run;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The write ends must be closed here too: a pipe reports end of file only when every write end
  // is closed, so without this the read loop below would hang.
  close(out[1]);
  close(err[1]);

  // Both pipes are polled together rather than read one after the other, so a child that fills the
  // stderr pipe while this process waits on stdout, or the reverse, cannot block both sides.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    poll(fds, 2, -1);
    for (int i = 0; i < 2; ++i) {
      // A drained pipe is marked with fd -1, which poll also skips; an empty revents means nothing
      // is ready on that pipe this round.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        // A read of 0 (end of file, also reached after POLLHUP) or an error retires that pipe; the
        // loop ends once both are retired.
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Reaped only after both pipes have closed, so all output is already collected.
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Expected output for the keys: one Star regenerated with each key in turn, every trace written to
// the same buffer, then a single report, so later keys build on what earlier ones left on the
// record.
std::string libraryOutput(const std::vector<int32_t>& keys) {
  return capture([&](std::FILE* f) {
    Star star;
    for (int32_t key : keys) star.regenerate(key, f);
    star.printReport(f);
  });
}

TEST(RollCli, GoodKeysPrintTracesThenOneReport) {
  struct Case {
    std::vector<std::string> args;
    std::vector<int32_t> keys;
  };
  // Cases cover a leading plus sign, both int32 limits, zero, two keys and a repeated key. The
  // lower limit is written as -2147483647 - 1 because the literal 2147483648 does not fit in int
  // before negation.
  const Case cases[] = {
      {{"1"}, {1}},
      {{"+1"}, {1}},
      {{"-2147483648"}, {-2147483647 - 1}},
      {{"2147483647"}, {2147483647}},
      {{"0"}, {0}},
      {{"1765500179", "1149249861"}, {1765500179, 1149249861}},
      {{"1149249953", "1149249953", "1"}, {1149249953, 1149249953, 1}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case's first argument.
    SCOPED_TRACE(c.args[0]);
    Outcome run = runRoll(c.args);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(libraryOutput(c.keys), run.out);
  }
  // Pins the first lines for key 1, an open-ended 1D100 traced as 42, the same prefix the star
  // tests expect, so the program is checked against a fixed value and not only against the
  // library.
  EXPECT_EQ(0u, runRoll({"1"}).out.find("      42\n Rolled 1D100 OE total = 42\n"));
}

TEST(RollCli, WithoutKeysTheClockGivesTheKey) {
  const long before = static_cast<long>(std::time(nullptr));
  Outcome run = runRoll({});
  const long after = static_cast<long>(std::time(nullptr));
  EXPECT_EQ(0, run.exitCode);
  // The key is read back from the report line; at + 10 skips the ten characters of the line feed,
  // three spaces, 'key' and ' = '.
  const std::string::size_type at = run.out.find("\n   key = ");
  ASSERT_NE(std::string::npos, at);
  const long key = std::stol(run.out.substr(at + 10));
  // The key must lie between clock readings taken before and after the run, the only bound a
  // clock-chosen key allows.
  EXPECT_LE(before, key);
  EXPECT_GE(after, key);
  EXPECT_EQ(libraryOutput({static_cast<int32_t>(key)}), run.out);
}

TEST(RollCli, BadArgumentsAreRejectedBeforeAnythingIsPrinted) {
  // Each case must exit with 2, print nothing on stdout and quote its last argument on stderr next
  // to the usage line. Cases cover letters, empty text, values one past each int32 limit, overflow
  // far beyond it, unknown options, a bare sign, surrounding spaces, hex and a decimal point. In
  // the final case 1 and 2 are valid yet nothing may be printed, so every argument is checked
  // before any key is rolled.
  const std::vector<std::vector<std::string>> cases = {
      {"abc"},
      {"12x"},
      {""},
      {"2147483648"},
      {"-2147483649"},
      {"99999999999999999999"},
      {"--frobnicate"},
      {"-x"},
      {"+"},
      {"-"},
      {" 1"},
      {"1 "},
      {"0x10"},
      {"1.5"},
      {"1", "2", "x"},
  };
  for (const auto& args : cases) {
    const std::string bad = args.back();
    SCOPED_TRACE("'" + bad + "'");
    Outcome run = runRoll(args);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    EXPECT_NE(std::string::npos, run.err.find("'" + bad + "'")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("usage: orvane-roll [KEY ...]\n")) << run.err;
  }
  // An unknown option is also named as one, beyond the general rejection above.
  EXPECT_NE(std::string::npos, runRoll({"--frobnicate"}).err.find("unknown option"));
}

TEST(RollCli, HelpGoesToStdout) {
  // --help is a success: usage starts stdout and stderr stays empty.
  Outcome run = runRoll({"--help"});
  EXPECT_EQ(0, run.exitCode);
  EXPECT_EQ(0u, run.out.find("usage: orvane-roll [KEY ...]\n"));
  EXPECT_EQ("", run.err);
}

TEST(RollCli, AFailedWriteIsAnError) {
  // Writes to /dev/full fail with ENOSPC, so the program must report the failed write with exit
  // status 1 instead of ending as if it had succeeded.
  Outcome run = runRoll({"1", "2", "3"}, "/dev/full");
  EXPECT_EQ(1, run.exitCode);
  EXPECT_NE(std::string::npos, run.err.find("could not write")) << run.err;
}

TEST(RollCli, RichSystemMatchesTheGolden) {
  std::ifstream file(ORVANE_GOLDEN_DIR "/roll_1765500179.txt", std::ios::binary);
  ASSERT_TRUE(file) << "missing golden file; regenerate it as the comment at the top says";
  std::stringstream golden;
  golden << file.rdbuf();
  Outcome run = runRoll({"1765500179"});
  EXPECT_EQ(0, run.exitCode);

  // The line-by-line pass reports the first differing line of both texts; the whole-string check
  // after it catches what getline hides.
  std::istringstream expected(golden.str()), actual(run.out);
  std::string want, got;
  // getline failing on one side only means that text ended early; the assertion then prints <end>
  // for that side and stops the test.
  for (int line = 1;; ++line) {
    const bool moreWanted = static_cast<bool>(std::getline(expected, want));
    const bool moreGot = static_cast<bool>(std::getline(actual, got));
    if (!moreWanted && !moreGot) break;
    ASSERT_TRUE(moreWanted && moreGot && want == got)
        << "first difference at line " << line << "\n  golden: " << (moreWanted ? want : "<end>")
        << "\n  output: " << (moreGot ? got : "<end>");
  }
  EXPECT_EQ(golden.str(), run.out);  // also catches a differing final line feed
}

}  // namespace
}  // namespace orvane

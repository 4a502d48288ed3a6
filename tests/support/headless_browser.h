// The pages' tests in a real browser: headless Chromium lays a page out, dumps its DOM or prints
// it to PDF, and poppler reads the PDF back (its page count, its text). Also the process helper
// those tests run programs with. Header only; GoogleTest's EXPECTs report a
// program that fails.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"

extern char** environ;

namespace orvane::test_support {

// The path of an executable `name` on PATH, or "" when there is none.
inline std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// Runs a program to its exit, stdout into `out` and stderr into `err`; returns its exit status,
// or -1 when it could not start or did not exit.
inline int runToFiles(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::filesystem::path& err) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Chromium, pdfinfo and pdftotext, found on PATH, working in a folder of the test's own (which
// holds Chromium's profile and every file made here).
class HeadlessBrowser {
 public:
  static constexpr char kMissing[] =
      "browser tests need chromium, pdfinfo and pdftotext on PATH (Debian packages chromium and "
      "poppler-utils); not found, so skipped";

  explicit HeadlessBrowser(std::filesystem::path dir)
      : dir_(std::move(dir)),
        chromium_(findProgram("chromium")),
        pdfinfo_(findProgram("pdfinfo")),
        pdftotext_(findProgram("pdftotext")) {}

  bool found() const { return !chromium_.empty() && !pdfinfo_.empty() && !pdftotext_.empty(); }

  // Chromium's headless run with `args`, waited for to its exit, stdout into `out`.
  bool chromium(const std::vector<std::string>& args, const std::filesystem::path& out) const {
    std::vector<std::string> all{chromium_,
                                 "--headless",
                                 "--no-sandbox",
                                 "--disable-gpu",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--disable-dev-shm-usage",
                                 "--user-data-dir=" + (dir_ / "profile").string()};
    all.insert(all.end(), args.begin(), args.end());
    const std::filesystem::path err = dir_ / "chromium.err";
    const int status = runToFiles(all, out, err);
    EXPECT_EQ(0, status) << readFile(err);
    return status == 0;
  }

  // The DOM of `page` after layout and its scripts.
  std::string dom(const std::filesystem::path& page) const {
    const std::filesystem::path out = dir_ / (page.stem().string() + ".dom");
    if (!chromium({"--dump-dom", "file://" + page.string()}, out)) return "";
    return readFile(out);
  }

  // `page` printed to a PDF beside it; the PDF's path, or "" when printing failed.
  std::filesystem::path print(const std::filesystem::path& page) const {
    const std::filesystem::path pdf = dir_ / (page.stem().string() + ".pdf");
    if (!chromium(
            {"--no-pdf-header-footer", "--print-to-pdf=" + pdf.string(), "file://" + page.string()},
            dir_ / "print.out")) {
      return {};
    }
    return pdf;
  }

  // The number of pages `page` prints on, or -1 when it cannot be told.
  int printedPages(const std::filesystem::path& page) const {
    const std::filesystem::path pdf = print(page);
    if (pdf.empty()) return -1;
    const std::filesystem::path info = dir_ / "pdfinfo.out";
    EXPECT_EQ(0, runToFiles({pdfinfo_, pdf.string()}, info, dir_ / "pdfinfo.err"));
    const std::string text = readFile(info);
    const std::size_t at = text.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
  }

  // The text of `page` as printed, page by page.
  std::vector<std::string> printedText(const std::filesystem::path& page) const {
    const std::filesystem::path pdf = print(page);
    if (pdf.empty()) return {};
    const std::filesystem::path text = dir_ / (page.stem().string() + ".txt");
    EXPECT_EQ(0, runToFiles({pdftotext_, "-layout", pdf.string(), text.string()},
                            dir_ / "pdftotext.out", dir_ / "pdftotext.err"));
    std::vector<std::string> pages;
    std::stringstream all(readFile(text));
    std::string one;
    while (std::getline(all, one, '\f')) pages.push_back(one);
    return pages;
  }

 private:
  std::filesystem::path dir_;
  std::string chromium_, pdfinfo_, pdftotext_;
};

}  // namespace orvane::test_support

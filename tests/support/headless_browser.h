// The pages' tests in a real browser: headless Chromium lays a page out, dumps its DOM or prints
// it to PDF, and poppler reads the PDF back (its page count, its text). One Chromium serves every
// page of a test program: it is started at the first page and ended when the program ends (or,
// should the program die, as soon as its end of the pipe closes). GoogleTest's EXPECTs report a
// page that fails.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.h"
#include "process.h"

namespace orvane::test_support {

// The size of the window a page is laid out in, in CSS pixels; zero for the browser's own.
struct WindowSize {
  int width = 0;
  int height = 0;
};

// Chromium, pdfinfo and pdftotext, found on PATH, working in a folder of the test's own (which
// holds every file made here).
class HeadlessBrowser {
 public:
  static constexpr char kMissing[] =
      "browser tests need chromium, pdfinfo and pdftotext on PATH (Debian packages chromium and "
      "poppler-utils); not found, so skipped";

  explicit HeadlessBrowser(std::filesystem::path dir);

  bool found() const { return !chromium_.empty() && !pdfinfo_.empty() && !pdftotext_.empty(); }

  // The DOM of `page` after layout and its scripts, in a window of the browser's own size or, with
  // `window`, one of that width and height (as --window-size gives a browser of its own).
  std::string dom(const std::filesystem::path& page, const WindowSize& window = {}) const;

  // `page` printed to a PDF in the folder; the PDF's path, or "" when printing failed. The paper
  // is the page's own (@page size), letter where it names none; no header or footer.
  std::filesystem::path print(const std::filesystem::path& page) const;

  // The number of pages `page` prints on, or -1 when it cannot be told.
  int printedPages(const std::filesystem::path& page) const;

  // The text of `page` as printed, page by page.
  std::vector<std::string> printedText(const std::filesystem::path& page) const;

 private:
  std::filesystem::path dir_;
  std::string chromium_, pdfinfo_, pdftotext_;
};

}  // namespace orvane::test_support

// One headless Chromium for the whole test program, driven over its DevTools pipe: starting a
// browser costs seconds, opening a page in a running one a fraction of that. Each page gets a
// tab of its own, closed after, so no page sees another's state.
#include "headless_browser.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "temp_dir.h"

namespace orvane::test_support {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// How long one answer of the browser may take. Generous: it only turns a browser that hangs into
// a failure with a message, on a machine as loaded as it may be.
constexpr std::chrono::seconds kAnswerLimit{180};

const std::vector<std::string>& chromiumFlags() {
  static const std::vector<std::string> flags{"--headless",
                                              "--no-sandbox",
                                              "--disable-gpu",
                                              "--no-first-run",
                                              "--disable-background-networking",
                                              "--disable-component-update",
                                              "--disable-sync",
                                              "--disable-dev-shm-usage"};
  return flags;
}

std::string base64Decode(const std::string& text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    else if (c >= '0' && c <= '9') value = c - '0' + 52;
    else if (c == '+') value = 62;
    else if (c == '/') value = 63;
    else continue;  // padding
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return bytes;
}

// Chromium with --remote-debugging-pipe: JSON messages, each ended by a NUL, in on its fd 3 and
// out on its fd 4 (both one end of a socket pair here, so that a write to a browser that is gone
// fails instead of raising SIGPIPE).
class DevTools {
 public:
  explicit DevTools(const std::string& chromium) : profile_("orvane-chromium") {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      throw std::runtime_error("cannot make a pipe for Chromium");
    }
    socket_ = ends[0];
    Launch launch;
    launch.args = {chromium};
    launch.args.insert(launch.args.end(), chromiumFlags().begin(), chromiumFlags().end());
    launch.args.push_back("--user-data-dir=" + profile_.path() + "/profile");
    launch.args.push_back("--remote-debugging-pipe");
    launch.files = {{0, "/dev/null"}, {1, profile_.path() + "/chromium.out"},
                    {2, profile_.path() + "/chromium.err"}};
    launch.fds = {{3, ends[1]}, {4, ends[1]}};
    browser_ = Child(launch);
    close(ends[1]);
  }

  ~DevTools() {
    // Asked to close, Chromium ends cleanly; one that does not is killed with the Child.
    try {
      send("Browser.close", json::object(), "");
    } catch (const std::exception&) {
    }
    browser_.waitFor(std::chrono::seconds(10));
    close(socket_);
  }
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

  // What Chromium said on stderr, for a failure's message.
  std::string errors() const { return readFile(profile_.path() + "/chromium.err"); }

  // Sends a command and waits for its answer's result; throws with the browser's error.
  json call(const std::string& method, const json& params, const std::string& session) {
    const int id = send(method, params, session);
    for (;;) {
      json message = next();
      if (!message.contains("id")) {
        events_.push_back(std::move(message));
        continue;
      }
      if (message["id"] != id) continue;
      if (message.contains("error")) {
        throw std::runtime_error(method + ": " + message["error"].dump());
      }
      return message["result"];
    }
  }

  // Waits for event `method` of `session`, events seen before included.
  json event(const std::string& method, const std::string& session) {
    for (;;) {
      json message;
      if (!events_.empty()) {
        message = std::move(events_.front());
        events_.pop_front();
      } else {
        message = next();
      }
      if (message.value("method", "") == method && message.value("sessionId", "") == session) {
        return message["params"];
      }
    }
  }

 private:
  int send(const std::string& method, const json& params, const std::string& session) {
    json message{{"id", ++lastId_}, {"method", method}, {"params", params}};
    if (!session.empty()) message["sessionId"] = session;
    std::string bytes = message.dump();
    bytes.push_back('\0');
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::send(socket_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("Chromium no longer reads its pipe");
      at += static_cast<std::size_t>(n);
    }
    return lastId_;
  }

  json next() {
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    for (;;) {
      const std::size_t nul = buffer_.find('\0');
      if (nul != std::string::npos) {
        json message = json::parse(buffer_.substr(0, nul), nullptr, false);
        buffer_.erase(0, nul + 1);
        if (message.is_discarded()) throw std::runtime_error("Chromium sent a message not JSON");
        return message;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) throw std::runtime_error("Chromium did not answer within 3 minutes");
      pollfd fd{socket_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
        throw std::runtime_error("cannot wait for Chromium");
      }
      if (fd.revents == 0) continue;
      char chunk[65536];
      const ssize_t n = read(socket_, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("Chromium closed its pipe");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  TempDir profile_;
  Child browser_;
  int socket_ = -1;
  int lastId_ = 0;
  std::string buffer_;
  std::deque<json> events_;
};

// The program's browser, started at its first use; a browser that failed is dropped, so that the
// next page starts a fresh one.
std::unique_ptr<DevTools>& sharedBrowser() {
  static std::unique_ptr<DevTools> browser;
  return browser;
}

// A page loaded in a tab of its own (laid out in a window of `window`'s size, if it gives one),
// closed when this goes.
class Tab {
 public:
  Tab(DevTools& browser, const fs::path& page, const WindowSize& window) : browser_(browser) {
    target_ = browser_.call("Target.createTarget", {{"url", "about:blank"}}, "")["targetId"];
    session_ = browser_.call("Target.attachToTarget", {{"targetId", target_}, {"flatten", true}},
                             "")["sessionId"];
    browser_.call("Page.enable", json::object(), session_);
    if (window.width > 0 && window.height > 0) {
      browser_.call("Emulation.setDeviceMetricsOverride",
                    {{"width", window.width},
                     {"height", window.height},
                     {"deviceScaleFactor", 1},
                     {"mobile", false}},
                    session_);
    }
    const json navigated =
        browser_.call("Page.navigate", {{"url", "file://" + page.string()}}, session_);
    if (navigated.contains("errorText")) {
      throw std::runtime_error("cannot open " + page.string() + ": " +
                               navigated["errorText"].get<std::string>());
    }
    browser_.event("Page.loadEventFired", session_);
  }
  ~Tab() {
    try {
      browser_.call("Target.closeTarget", {{"targetId", target_}}, "");
    } catch (const std::exception&) {
    }
  }
  Tab(const Tab&) = delete;
  Tab& operator=(const Tab&) = delete;

  json call(const std::string& method, const json& params) {
    return browser_.call(method, params, session_);
  }

 private:
  DevTools& browser_;
  std::string target_, session_;
};

// Runs `work` on `page` open in a tab of the shared browser; false, with the test failed, when
// the browser could not do it.
template <class Work>
bool withPage(const std::string& chromium, const fs::path& page, Work work,
              const WindowSize& window = {}) {
  std::unique_ptr<DevTools>& browser = sharedBrowser();
  try {
    if (!browser) browser = std::make_unique<DevTools>(chromium);
    Tab tab(*browser, page, window);
    work(tab);
    return true;
  } catch (const std::exception& e) {
    ADD_FAILURE() << "headless Chromium, at " << page << ": " << e.what() << "\n"
                  << (browser ? browser->errors() : "");
    browser.reset();
    return false;
  }
}

}  // namespace

HeadlessBrowser::HeadlessBrowser(std::filesystem::path dir)
    : dir_(std::move(dir)),
      chromium_(findProgram("chromium")),
      pdfinfo_(findProgram("pdfinfo")),
      pdftotext_(findProgram("pdftotext")) {}

std::string HeadlessBrowser::dom(const std::filesystem::path& page, const WindowSize& window) const {
  std::string text;
  withPage(
      chromium_, page,
      [&](Tab& tab) {
    // What --dump-dom prints: the doctype, if any, then the document's markup.
    const json result = tab.call(
        "Runtime.evaluate",
        {{"expression",
          "(document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '') + "
          "document.documentElement.outerHTML"},
         {"returnByValue", true}});
    if (result.contains("exceptionDetails")) {
      throw std::runtime_error("the DOM cannot be read: " + result["exceptionDetails"].dump());
    }
    text = result["result"]["value"].get<std::string>() + "\n";
      },
      window);
  return text;
}

std::filesystem::path HeadlessBrowser::print(const std::filesystem::path& page) const {
  const std::filesystem::path pdf = dir_ / (page.stem().string() + ".pdf");
  const bool printed = withPage(chromium_, page, [&](Tab& tab) {
    // The options --print-to-pdf --no-pdf-header-footer prints with.
    const json result = tab.call("Page.printToPDF", {{"printBackground", true},
                                                     {"preferCSSPageSize", true},
                                                     {"displayHeaderFooter", false}});
    writeFile(pdf, base64Decode(result["data"].get<std::string>()));
  });
  return printed ? pdf : std::filesystem::path();
}

int HeadlessBrowser::printedPages(const std::filesystem::path& page) const {
  const std::filesystem::path pdf = print(page);
  if (pdf.empty()) return -1;
  const std::filesystem::path info = dir_ / "pdfinfo.out";
  EXPECT_EQ(0, runToFiles({pdfinfo_, pdf.string()}, info, dir_ / "pdfinfo.err"));
  const std::string text = readFile(info);
  const std::size_t at = text.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
}

std::vector<std::string> HeadlessBrowser::printedText(const std::filesystem::path& page) const {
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

}  // namespace orvane::test_support

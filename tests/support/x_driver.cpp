// The test scripts' hands and eyes: one process, started once a script, that presses keys, moves
// the mouse, reads titles and takes and compares pictures for it. A script asks hundreds of
// these; starting xdotool or ImageMagick for each cost a window test a third of its time.
//
// One request a line on stdin, its fields apart by tabs, the first the asking script's working
// folder (which relative file names are taken from); one answer a line on stdout, "ok" and what
// was asked for after a tab, or "error" and why:
//   display NAME           connect to X display NAME ("-": disconnect)
//   window NAME            the topmost window titled exactly NAME ("ok" alone when there is none)
//   titled PREFIX          the topmost window whose title starts with PREFIX (likewise)
//   title WIN              its title
//   viewable WIN           1 when mapped and shown, else 0
//   size WIN               WIDTHxHEIGHT
//   focus WIN              the keyboard's focus on WIN, once the server says it has it
//   press WIN KEY          focus WIN, read its title, then hold KEY down ("ctrl+c": each in turn);
//                          answers the title as it was before the key went down
//   release KEY            let KEY go (the keys of a chord in reverse)
//   move WIN X Y           the pointer to (X,Y) in WIN
//   button N down|up|click mouse button N
//   shot WIN FILE          a PNG of WIN ("root" for the screen)
//   differ A B [DIFF]      how many pixels of PNG files A and B differ ("size" when their sizes
//                          do); DIFF, if given, shows where in red
//   black FILE             1 when every pixel is black
//   crop IN X Y W H OUT    a part of IN: X and Y below 0 count from the right and the bottom, W and
//                          H of 0 or below reach that far short of the edge
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// --- Answers.

struct Answer {
  bool ok = true;
  std::string text;
};

Answer ok(std::string text = {}) { return {true, std::move(text)}; }
Answer error(std::string why) { return {false, std::move(why)}; }

// A request's fields, its verb first.
using Args = std::vector<std::string>;

// --- Pictures: RGBA, 8 bits a channel, row after row.

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  std::uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const std::uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

std::optional<Picture> readPicture(const std::string& path, std::string& why) {
  PngImage png;
  if (!png_image_begin_read_from_file(&png.image, path.c_str())) {
    why = "cannot read " + path + ": " + png.image.message;
    return std::nullopt;
  }
  png.image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(png.image.width);
  picture.height = static_cast<int>(png.image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(png.image));
  if (!png_image_finish_read(&png.image, nullptr, picture.rgba.data(), 0, nullptr)) {
    why = "cannot read " + path + ": " + png.image.message;
    return std::nullopt;
  }
  return picture;
}

bool writePicture(const Picture& picture, const std::string& path, std::string& why) {
  PngImage png;
  png.image.width = static_cast<png_uint_32>(picture.width);
  png.image.height = static_cast<png_uint_32>(picture.height);
  png.image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&png.image, path.c_str(), 0, picture.rgba.data(), 0, nullptr)) {
    why = "cannot write " + path + ": " + png.image.message;
    return false;
  }
  return true;
}

bool samePixel(const Picture& a, const Picture& b, int x, int y) {
  return std::equal(a.pixel(x, y), a.pixel(x, y) + 4, b.pixel(x, y));
}

// Picture `a` faded, with the pixels where `b` differs in red: where to look.
Picture markDifferences(const Picture& a, const Picture& b) {
  Picture marked = a;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      std::uint8_t* m = marked.pixel(x, y);
      if (samePixel(a, b, x, y)) {
        for (int c = 0; c < 3; ++c) m[c] = static_cast<std::uint8_t>(m[c] / 4 + 191);
      } else {
        m[0] = 255, m[1] = 0, m[2] = 0, m[3] = 255;
      }
    }
  }
  return marked;
}

Answer differ(const Args& args) {
  std::string why;
  const auto a = readPicture(args.at(1), why);
  if (!a) return error(why);
  const auto b = readPicture(args.at(2), why);
  if (!b) return error(why);
  if (a->width != b->width || a->height != b->height) return ok("size");
  long count = 0;
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) count += samePixel(*a, *b, x, y) ? 0 : 1;
  }
  // The marked copy only when asked for: most comparisons are polls of a picture settling.
  if (args.size() > 3 && !writePicture(markDifferences(*a, *b), args[3], why)) return error(why);
  return ok(std::to_string(count));
}

Answer black(const Args& args) {
  std::string why;
  const auto picture = readPicture(args.at(1), why);
  if (!picture) return error(why);
  for (std::size_t i = 0; i < picture->rgba.size(); i += 4) {
    if (picture->rgba[i] != 0 || picture->rgba[i + 1] != 0 || picture->rgba[i + 2] != 0)
      return ok("0");
  }
  return ok("1");
}

// A start from the near edge (0 and up) or the far one (below 0); a length that reaches the far
// edge short by its size when 0 or below.
std::pair<int, int> span(int start, int length, int whole) {
  const int from = start < 0 ? whole + start : start;
  const int to = length <= 0 ? whole + length : from + length;
  return {std::clamp(from, 0, whole), std::clamp(to, 0, whole)};
}

Answer crop(const Args& args) {
  std::string why;
  const auto in = readPicture(args.at(1), why);
  if (!in) return error(why);
  const auto [x0, x1] = span(std::stoi(args.at(2)), std::stoi(args.at(4)), in->width);
  const auto [y0, y1] = span(std::stoi(args.at(3)), std::stoi(args.at(5)), in->height);
  if (x1 <= x0 || y1 <= y0) return error("the part asked for is empty");
  Picture out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = y0; y < y1; ++y) std::copy_n(in->pixel(x0, y), out.width * 4, out.pixel(0, y - y0));
  if (!writePicture(out, args.at(6), why)) return error(why);
  return ok();
}

// --- The X server.

// Errors of a request (a window gone meanwhile) are counted, not fatal: the answer says so.
int xErrors = 0;
int countError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

// A lost server cannot be carried on from: say so as the answer, and end.
int lostServer(Display*) {
  std::cout << "error\tthe X server is gone" << std::endl;
  std::_Exit(1);
}

struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayClose>;

struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

struct ImageDestroy {
  void operator()(XImage* image) const { XDestroyImage(image); }
};

class Screen {
 public:
  Answer connect(const std::string& name) {
    display_.reset();
    if (name == "-") return ok();
    display_.reset(XOpenDisplay(name.c_str()));
    if (!display_) return error("cannot open display " + name);
    int eventBase = 0, errorBase = 0, major = 2, minor = 2;
    if (!XTestQueryExtension(display_.get(), &eventBase, &errorBase, &major, &minor)) {
      display_.reset();
      return error("display " + name + " has no XTEST extension");
    }
    return ok();
  }

  bool connected() const { return display_ != nullptr; }

  std::optional<Window> window(const std::string& name) const {
    if (name == "root") return DefaultRootWindow(display_.get());
    char* end = nullptr;
    const unsigned long id = std::strtoul(name.c_str(), &end, 0);
    if (end == name.c_str() || *end != '\0') return std::nullopt;
    return static_cast<Window>(id);
  }

  // The window's title, UTF-8 as the window manager would show it; nullopt once it is gone.
  std::optional<std::string> title(Window w) {
    Display* d = display_.get();
    const int before = xErrors;
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    for (const Atom property : {XInternAtom(d, "_NET_WM_NAME", False), XA_WM_NAME}) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* raw = nullptr;
      const int status = XGetWindowProperty(d, w, property, 0, 1 << 16, False, AnyPropertyType,
                                            &type, &format, &count, &after, &raw);
      std::unique_ptr<unsigned char, XFreeDeleter> data(raw);
      if (status != Success || xErrors != before) return std::nullopt;
      if (data && format == 8 && (type == utf8 || type == XA_STRING)) {
        return std::string(reinterpret_cast<const char*>(data.get()), count);
      }
    }
    return std::string();
  }

  // The topmost window, at any depth, whose title passes `matches`.
  template <typename Matches>
  std::optional<Window> find(Window under, const Matches& matches) {
    Window root = 0, parent = 0;
    Window* raw = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_.get(), under, &root, &parent, &raw, &count)) return std::nullopt;
    std::unique_ptr<Window, XFreeDeleter> children(raw);
    // Bottom first: the topmost is the last.
    for (unsigned int i = count; i-- > 0;) {
      const Window child = children.get()[i];
      if (const auto found = find(child, matches)) return found;
      const auto name = title(child);
      if (name && matches(*name)) return child;
    }
    return std::nullopt;
  }

  std::optional<XWindowAttributes> attributes(Window w) {
    XWindowAttributes a{};
    const int before = xErrors;
    if (!XGetWindowAttributes(display_.get(), w, &a) || xErrors != before) return std::nullopt;
    return a;
  }

  // Focus on `w`, waiting until the server says it has it (a key pressed before would go to
  // the window that had it).
  bool focus(Window w) {
    Display* d = display_.get();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      const int before = xErrors;
      XSetInputFocus(d, w, RevertToParent, CurrentTime);
      XSync(d, False);
      if (xErrors != before) return false;
      Window focused = 0;
      int revert = 0;
      XGetInputFocus(d, &focused, &revert);
      if (focused == w) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // The keycodes a key name ("ctrl+shift+Tab", "L", "bracketright") holds down, in order:
  // a keysym on a key's shifted level comes with Shift.
  std::optional<std::vector<KeyCode>> keycodes(const std::string& chord) {
    static const std::pair<const char*, const char*> aliases[] = {
        {"ctrl", "Control_L"}, {"shift", "Shift_L"}, {"alt", "Alt_L"},
        {"super", "Super_L"},  {"meta", "Meta_L"},
    };
    Display* d = display_.get();
    std::vector<KeyCode> codes;
    std::stringstream parts(chord);
    std::string part;
    while (std::getline(parts, part, '+')) {
      for (const auto& [alias, name] : aliases) {
        if (part == alias) part = name;
      }
      const KeySym sym = XStringToKeysym(part.c_str());
      const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
      if (code == 0) return std::nullopt;
      if (XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym) {
        codes.push_back(XKeysymToKeycode(d, XK_Shift_L));
      }
      codes.push_back(code);
    }
    return codes;
  }

  void key(KeyCode code, bool down) { XTestFakeKeyEvent(display_.get(), code, down, CurrentTime); }

  void button(unsigned int n, bool down) {
    XTestFakeButtonEvent(display_.get(), n, down, CurrentTime);
  }

  void moveTo(Window w, int x, int y) { XWarpPointer(display_.get(), None, w, 0, 0, 0, 0, x, y); }

  // Requests reach the server before the answer goes out: the script acts on it at once.
  bool sync() {
    const int before = xErrors;
    XSync(display_.get(), False);
    return xErrors == before;
  }

  std::optional<Picture> grab(Window w) {
    const auto a = attributes(w);
    if (!a) return std::nullopt;
    const int before = xErrors;
    std::unique_ptr<XImage, ImageDestroy> image(
        XGetImage(display_.get(), w, 0, 0, static_cast<unsigned>(a->width),
                  static_cast<unsigned>(a->height), AllPlanes, ZPixmap));
    if (!image || xErrors != before) return std::nullopt;
    Picture picture;
    picture.width = a->width;
    picture.height = a->height;
    picture.rgba.resize(static_cast<std::size_t>(a->width) * a->height * 4);
    for (int y = 0; y < a->height; ++y) {
      for (int x = 0; x < a->width; ++x) {
        const unsigned long value = XGetPixel(image.get(), x, y);
        std::uint8_t* p = picture.pixel(x, y);
        p[0] = channel(value, image->red_mask);
        p[1] = channel(value, image->green_mask);
        p[2] = channel(value, image->blue_mask);
        p[3] = 255;
      }
    }
    return picture;
  }

 private:
  // An 8-bit channel of a TrueColor pixel, whatever its mask's place and width.
  static std::uint8_t channel(unsigned long value, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<std::uint8_t>(((value & mask) >> shift) * 255 / top);
  }

  DisplayHandle display_;
};

// --- Requests.

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) out.push_back(field);
  if (!line.empty() && line.back() == '\t') out.emplace_back();
  return out;
}

std::string windowId(Window w) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(w));
  return text;
}

// What a script asks of the X server; each takes the request's fields, its verb first.
class Driver {
 public:
  Answer connect(const Args& a) { return screen_.connect(a[1]); }

  Answer windowNamed(const Args& a) {
    return find([&](const std::string& t) { return t == a[1]; });
  }

  Answer windowTitled(const Args& a) {
    return find([&](const std::string& t) { return t.compare(0, a[1].size(), a[1]) == 0; });
  }

  Answer title(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      const auto t = screen_.title(w);
      return t ? ok(*t) : gone(w);
    });
  }

  Answer viewable(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      const auto attributes = screen_.attributes(w);
      return ok(attributes && attributes->map_state == IsViewable ? "1" : "0");
    });
  }

  Answer size(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      const auto attributes = screen_.attributes(w);
      if (!attributes) return gone(w);
      return ok(std::to_string(attributes->width) + "x" + std::to_string(attributes->height));
    });
  }

  Answer focus(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      return screen_.focus(w) ? ok() : error("cannot focus window " + windowId(w));
    });
  }

  Answer press(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      const auto codes = screen_.keycodes(a[2]);
      if (!codes) return error("no key " + a[2] + " on the keyboard");
      if (!screen_.focus(w)) return error("cannot focus window " + windowId(w));
      const auto t = screen_.title(w);
      if (!t) return gone(w);
      for (const KeyCode code : *codes) screen_.key(code, true);
      screen_.sync();
      return ok(*t);
    });
  }

  Answer release(const Args& a) {
    const auto codes = screen_.keycodes(a[1]);
    if (!codes) return error("no key " + a[1] + " on the keyboard");
    for (auto code = codes->rbegin(); code != codes->rend(); ++code) screen_.key(*code, false);
    screen_.sync();
    return ok();
  }

  Answer move(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      screen_.moveTo(w, std::stoi(a[2]), std::stoi(a[3]));
      return screen_.sync() ? ok() : gone(w);
    });
  }

  Answer button(const Args& a) {
    const bool down = a[2] == "down" || a[2] == "click";
    const bool up = a[2] == "up" || a[2] == "click";
    if (!down && !up) return error("button N down|up|click");
    const auto number = static_cast<unsigned>(std::stoul(a[1]));
    if (down) screen_.button(number, true);
    if (up) screen_.button(number, false);
    screen_.sync();
    return ok();
  }

  Answer shot(const Args& a) {
    return onWindow(a[1], [&](Window w) {
      const auto picture = screen_.grab(w);
      if (!picture) return error("cannot take a picture of window " + windowId(w));
      std::string why;
      return writePicture(*picture, a[2], why) ? ok() : error(why);
    });
  }

  bool connected() const { return screen_.connected(); }

 private:
  static Answer gone(Window w) { return error("no window " + windowId(w)); }

  template <typename Act>
  Answer onWindow(const std::string& name, const Act& act) {
    const auto w = screen_.window(name);
    return w ? act(*w) : error("not a window: " + name);
  }

  template <typename Matches>
  Answer find(const Matches& matches) {
    const auto found = screen_.find(*screen_.window("root"), matches);
    return ok(found ? windowId(*found) : std::string());
  }

  Screen screen_;
};

struct Request {
  const char* verb;
  std::size_t fewest, most;  // fields, the verb's among them
  Answer (Driver::*onServer)(const Args&);
  Answer (*onFiles)(const Args&);  // pictures on disk need no server
};

const Request kRequests[] = {
    {"display", 2, 2, &Driver::connect, nullptr},
    {"window", 2, 2, &Driver::windowNamed, nullptr},
    {"titled", 2, 2, &Driver::windowTitled, nullptr},
    {"title", 2, 2, &Driver::title, nullptr},
    {"viewable", 2, 2, &Driver::viewable, nullptr},
    {"size", 2, 2, &Driver::size, nullptr},
    {"focus", 2, 2, &Driver::focus, nullptr},
    {"press", 3, 3, &Driver::press, nullptr},
    {"release", 2, 2, &Driver::release, nullptr},
    {"move", 4, 4, &Driver::move, nullptr},
    {"button", 3, 3, &Driver::button, nullptr},
    {"shot", 3, 3, &Driver::shot, nullptr},
    {"differ", 3, 4, nullptr, differ},
    {"black", 2, 2, nullptr, black},
    {"crop", 7, 7, nullptr, crop},
};

Answer handle(Driver& driver, const Args& args) {
  if (args.empty()) return error("an empty request");
  for (const Request& r : kRequests) {
    if (args[0] != r.verb) continue;
    if (args.size() < r.fewest || args.size() > r.most) return error("wrong fields for " + args[0]);
    if (r.onFiles != nullptr) return r.onFiles(args);
    if (r.onServer != &Driver::connect && !driver.connected()) {
      return error("no X display (ask for one with: display NAME)");
    }
    return (driver.*r.onServer)(args);
  }
  return error("not a request: " + args[0]);
}

}  // namespace

int main() {
  XSetErrorHandler(countError);
  XSetIOErrorHandler(lostServer);
  Driver driver;
  std::string line;
  while (std::getline(std::cin, line)) {
    Answer answer;
    try {
      auto request = fields(line);
      if (request.empty() || chdir(request.front().c_str()) != 0) {
        answer = error("no working folder: " + line);
      } else {
        request.erase(request.begin());
        answer = handle(driver, request);
      }
    } catch (const std::exception&) {
      answer = error("a number was expected: " + line);
    }
    std::cout << (answer.ok ? "ok" : "error");
    if (!answer.text.empty() || !answer.ok) std::cout << '\t' << answer.text;
    std::cout << std::endl;
  }
  return 0;
}

#include "render_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "orvane/cli/command_line.h"
#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

constexpr char kDescription[] =
    "Renders the system of a key to a PNG file, without a window or a display: the\n"
    "picture the viewer shows for the same key, size and view. Renders many keys in\n"
    "one go, each picture the same as a run for its key alone. Prints nothing on\n"
    "success and replaces the files that exist.";

constexpr char kFooter[] =
    "The view options mean what the viewer's keys do: --select N is where N presses\n"
    "of End reach (Home for N < 0; 0 is the star), --turn the two rotation angles in\n"
    "degrees, --zoom the distance the Page keys change (more negative is farther).\n"
    "\n"
    "--keys reads a key from the start of each line, so the lines of\n"
    "orvane-roll --find can be piped in; blank lines are skipped. Every line is checked\n"
    "before the first picture is drawn. On a terminal, a progress line shows on stderr.\n"
    "\n"
    "Exit status: 0 written, 1 failed (no OpenGL, no images, a file not written: the\n"
    "pictures written before it stay), 2 bad usage (nothing drawn; or -o - to a\n"
    "terminal), 130 interrupted by Ctrl+C (143 by SIGTERM) between pictures.\n"
    "\n"
    "Examples:\n"
    "  orvane-render --key 1765500179 --size 1280x720 --select 3 -o system.png\n"
    "  orvane-roll --find --earthlike --limit 20 | orvane-render --keys - -o 'earthlike-{key}.png'";

// A whole text as one number, in the C locale, with nothing before or after it but an optional
// sign (from_chars itself takes no '+'; people type one).
template <typename Number>
bool parseWhole(const std::string& text, Number& value) {
  const bool plus = !text.empty() && text[0] == '+';
  const char* begin = text.data() + (plus ? 1 : 0);
  const char* end = text.data() + text.size();
  if (begin == end || (plus && *begin == '-')) return false;
  const auto [stop, status] = std::from_chars(begin, end, value);
  return status == std::errc() && stop == end;
}

bool parseReal(const std::string& text, float& value) {
  return parseWhole(text, value) && std::isfinite(value);
}

bool parseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0;
  int h = 0;
  if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  width = w;
  height = h;
  return true;
}

bool parseTurn(const std::string& text, float& x, float& y) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  float first = 0.0f;
  float second = 0.0f;
  if (!parseReal(text.substr(0, comma), first) || !parseReal(text.substr(comma + 1), second))
    return false;
  x = first;
  y = second;
  return true;
}

// A CLI11 check that `read` accepts the text, with the shared module's shape of message:
// "'TEXT' is not ...", which the parse puts after the option's name. The value is read again
// after parsing, into its field.
template <class Read>
CLI::Validator accepts(Read read, std::string what) {
  return CLI::Validator(
      [read, what](std::string& text) -> std::string {
        return read(text) ? std::string() : "'" + text + "' is not " + what;
      },
      "");
}

ParsedRenderOptions usageError(std::string line) {
  ParsedRenderOptions parsed;
  parsed.exitCode = kBadUsage;
  parsed.error = std::move(line);
  return parsed;
}

}  // namespace

// Options are checked by their validators during the parse and read into their fields after it,
// so that each bad value is named in the shared module's words and nothing half-set survives.
ParsedRenderOptions parseRenderOptions(int argc, const char* const* argv) {
  CLI::App app(kDescription, "orvane-render");
  app.footer(kFooter);
  app.set_help_flag();
  bool help = false;
  bool version = false;
  app.add_flag("-h,--help", help, "print this help and exit");
  app.add_flag("--version", version, "print the name and version and exit");
  std::vector<int32_t> keys;
  std::string keysFile;
  std::string output;
  std::string size;
  std::string select;
  std::string zoom;
  std::string turn;
  std::string filter;
  bool noLighting = false;
  bool noClouds = false;
  bool noOrbits = false;
  bool labels = false;
  app.add_option("--key", keys,
                 "a system's key, a whole number as `orvane --key` takes; may be repeated")
      // Without the validator's name, which the help would show beside KEY.
      ->transform(keyText().description(""))
      // One key a --key: a word after it is not taken for another.
      ->allow_extra_args(false)
      // The exclusion is said in --keys' own words: CLI11 would squeeze "Excludes: --keys" into
      // the option column.
      ->option_text("KEY");
  app.add_option("--keys", keysFile,
                 "a file of keys, one a line; - reads standard input; not with --key")
      ->option_text("FILE")
      ->excludes("--key");
  app.add_option("-o,--output", output,
                 "the PNG files to write, {key} standing for each key, - for standard output "
                 "(default orvane-{key}.png)")
      ->type_name("PATTERN");
  int width = 0;
  int height = 0;
  app.add_option("--size", size, "the picture's size in pixels (default 640x480)")
      ->check(accepts([&](const std::string& t) { return parseSize(t, width, height); },
                      "WIDTHxHEIGHT with sides from 1 to " + std::to_string(kMaxPictureSide)))
      ->type_name("WxH");
  int whole = 0;
  app.add_option("--select", select, "the selected slot, 0 for the star (default 0)")
      ->check(accepts([&](const std::string& t) { return parseWhole(t, whole); }, "a whole number"))
      ->type_name("N");
  float real = 0.0f;
  app.add_option("--zoom", zoom, "the zoom (default -5)")
      ->check(accepts([&](const std::string& t) { return parseReal(t, real); }, "a finite number"))
      ->type_name("Z");
  app.add_option("--turn", turn, "the rotation angles about x and y in degrees (default 15,0)")
      ->check(accepts([&](const std::string& t) { return parseTurn(t, real, real); },
                      "two finite numbers X,Y"))
      ->type_name("X,Y");
  app.add_flag("--no-lighting", noLighting, "draw without lighting (the L key)");
  app.add_flag("--no-clouds", noClouds, "draw without cloud layers (the M key)");
  app.add_flag("--no-orbits", noOrbits, "draw without orbit rings (the O key)");
  app.add_flag("--labels", labels, "label every body with its name (the T key)");
  app.add_option("--filter", filter, "texture filter (the F key): 0 nearest, 1 linear, 2 mipmapped")
      ->check(accepts(
          [&](const std::string& t) { return parseWhole(t, whole) && whole >= 0 && whole <= 2; },
          "0, 1 or 2"))
      ->type_name("0|1|2");

  try {
    parse(app, argc, argv, {{"--key", "--keys", "--key and --keys do not go together"}},
               /*positionalsAllowed=*/false);
  } catch (const UsageError& e) {
    return usageError(e.what());
  }
  if (help || version) {
    ParsedRenderOptions parsed;
    parsed.text = help ? app.help() : std::string("orvane-render ") + ORVANE_VERSION + "\n";
    return parsed;
  }

  RenderOptions options;
  options.keys = keys;
  if (keys.empty() && app.count("--keys") == 0) {
    return usageError("--key is required: a key to render, or --keys FILE");
  }
  if (app.count("--keys") > 0) {
    if (keysFile.empty()) return usageError("--keys needs a file name, or - for standard input");
    options.keysFile = keysFile;
  }
  if (app.count("--output") > 0) {
    if (output.empty()) return usageError("--output needs a file name");
    options.output = output;
  }
  if (std::string error = checkPattern(options.output, options.keys.size()); !error.empty()) {
    return usageError(std::move(error));
  }
  // Each text below passed its check in the parse.
  if (app.count("--size") > 0) parseSize(size, options.width, options.height);
  if (app.count("--select") > 0) parseWhole(select, options.view.selectedPlanet);
  if (app.count("--zoom") > 0) parseReal(zoom, options.view.zoom);
  if (app.count("--turn") > 0) parseTurn(turn, options.view.xRotation, options.view.yRotation);
  if (app.count("--filter") > 0) parseWhole(filter, options.view.filter);
  options.view.lighting = !noLighting;
  options.view.clouds = !noClouds;
  options.view.orbits = !noOrbits;
  options.view.labels = labels;
  ParsedRenderOptions parsed;
  parsed.options = options;
  return parsed;
}

std::string pictureFile(const std::string& pattern, int32_t key) {
  const std::string text = std::to_string(key);
  std::string file;
  std::size_t from = 0;
  for (std::size_t at = pattern.find(kKeyField); at != std::string::npos;
       at = pattern.find(kKeyField, from)) {
    file.append(pattern, from, at - from).append(text);
    from = at + sizeof kKeyField - 1;
  }
  return file.append(pattern, from, std::string::npos);
}

std::string checkPattern(const std::string& pattern, std::size_t keyCount) {
  if (keyCount <= 1 || pattern.find(kKeyField) != std::string::npos) return {};
  return "--output '" + pattern + "' has no " + kKeyField + ", so " + std::to_string(keyCount) +
         " pictures would write the same file";
}

}  // namespace orvane

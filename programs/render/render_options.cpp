#include "render_options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "orvane/generation/key_text.h"

namespace orvane {
namespace {

constexpr char kDescription[] =
    "Renders the system of a key to a PNG file, without a window or a display: the\n"
    "picture the viewer shows for the same key, size and view. Prints nothing on\n"
    "success and replaces FILE if it exists.";

constexpr char kFooter[] =
    "The view options mean what the viewer's keys do: --select N is where N presses\n"
    "of End reach (Home for N < 0; 0 is the star), --turn the two rotation angles in\n"
    "degrees, --zoom the distance the Page keys change (more negative is farther).\n"
    "\n"
    "Exit status: 0 written, 1 failed (no OpenGL, no images, file not written),\n"
    "2 bad usage.\n"
    "\n"
    "Example: orvane-render --key 1765500179 --size 1280x720 --select 3 -o system.png";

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

ParsedRenderOptions usageError(std::string line) {
  ParsedRenderOptions parsed;
  parsed.exitCode = 2;
  parsed.error = std::move(line) + " (see --help)";
  return parsed;
}

}  // namespace

ParsedRenderOptions parseRenderOptions(int argc, const char* const* argv) {
  CLI::App app(kDescription, "orvane-render");
  app.footer(kFooter);
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", std::string("orvane-render ") + ORVANE_VERSION,
                       "print the name and version and exit");
  // Options are taken as text and read here, so that each bad value gets a message of its own.
  std::string key;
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
  app.add_option("--key", key, "the system's key, a whole number as `orvane --key` takes")
      ->required()
      ->type_name("KEY");
  app.add_option("-o,--output", output, "the PNG file to write (default orvane-KEY.png)")
      ->type_name("FILE");
  app.add_option("--size", size, "the picture's size in pixels (default 640x480)")
      ->type_name("WxH");
  app.add_option("--select", select, "the selected slot, 0 for the star (default 0)")
      ->type_name("N");
  app.add_option("--zoom", zoom, "the zoom (default -5)")->type_name("Z");
  app.add_option("--turn", turn, "the rotation angles about x and y in degrees (default 15,0)")
      ->type_name("X,Y");
  app.add_flag("--no-lighting", noLighting, "draw without lighting (the L key)");
  app.add_flag("--no-clouds", noClouds, "draw without cloud layers (the M key)");
  app.add_flag("--no-orbits", noOrbits, "draw without orbit rings (the O key)");
  app.add_flag("--labels", labels, "label every body with its name (the T key)");
  app.add_option("--filter", filter, "texture filter (the F key): 0 nearest, 1 linear, 2 mipmapped")
      ->type_name("0|1|2");

  std::vector<std::string> args;
  for (int i = argc - 1; i > 0; --i) args.emplace_back(argv[i]);
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    ParsedRenderOptions parsed;
    parsed.text = app.help();
    return parsed;
  } catch (const CLI::CallForVersion&) {
    ParsedRenderOptions parsed;
    parsed.text = app.version() + "\n";
    return parsed;
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }

  RenderOptions options;
  if (!parseKey(key.c_str(), options.key)) {
    return usageError("--key: '" + key +
                      "' is not a key; a key is a whole number from -2147483648 to 2147483647");
  }
  if (app.count("--output") > 0 && output.empty())
    return usageError("--output: the file name is empty");
  options.output = output.empty() ? "orvane-" + std::to_string(options.key) + ".png" : output;
  if (app.count("--size") > 0 && !parseSize(size, options.width, options.height)) {
    return usageError("--size: '" + size + "' is not WIDTHxHEIGHT with sides from 1 to " +
                      std::to_string(kMaxPictureSide));
  }
  if (app.count("--select") > 0 && !parseWhole(select, options.view.selectedPlanet)) {
    return usageError("--select: '" + select + "' is not a whole number");
  }
  if (app.count("--zoom") > 0 && !parseReal(zoom, options.view.zoom)) {
    return usageError("--zoom: '" + zoom + "' is not a finite number");
  }
  if (app.count("--turn") > 0 && !parseTurn(turn, options.view.xRotation, options.view.yRotation)) {
    return usageError("--turn: '" + turn + "' is not two finite numbers X,Y");
  }
  if (app.count("--filter") > 0) {
    int value = -1;
    if (!parseWhole(filter, value) || value < 0 || value > 2) {
      return usageError("--filter: '" + filter + "' is not 0, 1 or 2");
    }
    options.view.filter = value;
  }
  options.view.lighting = !noLighting;
  options.view.clouds = !noClouds;
  options.view.orbits = !noOrbits;
  options.view.labels = labels;
  ParsedRenderOptions parsed;
  parsed.options = options;
  return parsed;
}

}  // namespace orvane

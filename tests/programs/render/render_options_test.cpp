// orvane-render's command line: what each option sets, and what is refused with exit status 2
// and one line naming the argument.
#include "render_options.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace orvane {
namespace {

// Puts the program's name in front as argv[0], the way main receives it, so each test lists only
// the arguments after it. The vector holds pointers to string literals, which outlive the call.
ParsedRenderOptions parse(std::initializer_list<const char*> args) {
  std::vector<const char*> argv{"orvane-render"};
  argv.insert(argv.end(), args);
  return parseRenderOptions(static_cast<int>(argv.size()), argv.data());
}

// Every view field must equal a default-constructed ViewState, except the two speeds, which must
// be zero whatever the start holds.
TEST(RenderOptions, DefaultsAreTheViewersStartAt640x480) {
  const ParsedRenderOptions parsed = parse({"--key", "1765500179"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const RenderOptions& o = *parsed.options;
  EXPECT_EQ(std::vector<int32_t>{1765500179}, o.keys);
  // With no -o, the file name is built from the key, so key 1765500179 gives
  // "orvane-1765500179.png".
  EXPECT_EQ("orvane-1765500179.png", pictureFile(o.output, 1765500179));
  EXPECT_EQ(640, o.width);
  EXPECT_EQ(480, o.height);
  const ViewState start;
  EXPECT_EQ(start.lighting, o.view.lighting);
  EXPECT_EQ(start.clouds, o.view.clouds);
  EXPECT_EQ(start.orbits, o.view.orbits);
  EXPECT_EQ(start.filter, o.view.filter);
  EXPECT_EQ(start.zoom, o.view.zoom);
  EXPECT_EQ(start.selectedPlanet, o.view.selectedPlanet);
  EXPECT_EQ(start.xRotation, o.view.xRotation);
  EXPECT_EQ(start.yRotation, o.view.yRotation);
  EXPECT_EQ(0.0f, o.view.xSpeed);
  EXPECT_EQ(0.0f, o.view.ySpeed);
}

// Several spellings must parse here. "--key=-5" joins a negative key to its option. "-2" and
// "-13.5" are taken as values, not options. "1280X720" has a capital X, and "+720" a leading plus.
TEST(RenderOptions, ViewOptionsSetWhatTheKeysChange) {
  const ParsedRenderOptions parsed =
      parse({"--key=-5", "-o", "out/picture.png", "--size", "1280X720", "--select", "-2", "--zoom",
             "-13.5", "--turn=-30.25,+720", "--no-lighting", "--no-clouds", "--no-orbits",
             "--filter", "0", "--labels"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const RenderOptions& o = *parsed.options;
  EXPECT_EQ(std::vector<int32_t>{-5}, o.keys);
  EXPECT_EQ("out/picture.png", pictureFile(o.output, -5));
  EXPECT_EQ(1280, o.width);
  EXPECT_EQ(720, o.height);
  EXPECT_EQ(-2, o.view.selectedPlanet);
  EXPECT_EQ(-13.5f, o.view.zoom);
  EXPECT_EQ(-30.25f, o.view.xRotation);
  EXPECT_EQ(720.0f, o.view.yRotation);
  EXPECT_FALSE(o.view.lighting);
  EXPECT_FALSE(o.view.clouds);
  EXPECT_FALSE(o.view.orbits);
  EXPECT_EQ(0, o.view.filter);
  EXPECT_TRUE(o.view.labels);
  // Labels are tested on a separate parse because the command above turns them on.
  EXPECT_FALSE(parse({"--key", "1"}).options->view.labels) << "off, as the viewer starts";

  // A negative key names the default file as it is written.
  EXPECT_EQ("orvane--5.png", pictureFile(parse({"--key", "-5"}).options->output, -5));
  // Numbers are read the same whatever the locale: a decimal point, never a comma.
  EXPECT_EQ(0.1f, parse({"--key", "1", "--zoom", "0.1"}).options->view.zoom);
  // A leading plus is accepted on an integer as well, so "+4" selects planet 4.
  EXPECT_EQ(4, parse({"--key", "1", "--select", "+4"}).options->view.selectedPlanet);
  // A single-value option given twice takes the last value, so a wrapper's can be overridden.
  const ParsedRenderOptions twice =
      parse({"--key", "1", "--zoom", "1", "--zoom", "2", "-o", "a.png", "--output", "b.png"});
  ASSERT_TRUE(twice.options) << twice.error;
  EXPECT_EQ(2.0f, twice.options->view.zoom);
  EXPECT_EQ("b.png", twice.options->output);
}

// --help wins over an otherwise valid --key. It returns no options, exit code 0 and the help text,
// which must mention every listed option.
TEST(RenderOptions, HelpAndVersionPrintAndSucceed) {
  const ParsedRenderOptions help = parse({"--key", "1", "--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(0, help.exitCode);
  for (const char* option :
       {"--key", "--keys", "--output", "--size", "--select", "--zoom", "--turn", "--no-lighting",
        "--no-clouds", "--no-orbits", "--labels", "--filter", "--version"})
    EXPECT_NE(std::string::npos, help.text.find(option)) << option;
  // CLI11's own "Excludes: --keys" label would push the description out of its column.
  EXPECT_NE(std::string::npos, help.text.find("  --keys FILE    "));
  // The text must not contain "Excludes", even though --key and --keys exclude each other.
  EXPECT_EQ(std::string::npos, help.text.find("Excludes")) << help.text;
  // "-h" alone, with no key, must give exactly the same text, so help is printed before the key is
  // required.
  EXPECT_EQ(help.text, parse({"-h"}).text);

  // --version also needs no key. Its text is the program name, the version macro and one newline.
  const ParsedRenderOptions version = parse({"--version"});
  EXPECT_FALSE(version.options);
  EXPECT_EQ(0, version.exitCode);
  EXPECT_EQ(std::string("orvane-render ") + ORVANE_VERSION + "\n", version.text);
}

// Each case must fail the same way: no options, exit code 2, an error containing `named`, no
// newline in it, and no printed text.
TEST(RenderOptions, BadUsageIsOneLineNamingTheArgument) {
  struct Case {
    const char* named;  // expected in the message
    std::vector<const char*> args;
  };
  // "2147483648" is one more than the largest int32_t, so it must be refused rather than wrapped.
  // The same goes for "99999999999" for --select. Each "leave out" and "add" case checks a map
  // rule's own wording, not only an option's name.
  const Case cases[] = {
      {"--key", {}},
      {"--key", {"--key"}},
      {"--key", {"--key", "12abc"}},
      {"--key", {"--key", "2147483648"}},
      {"--size", {"--key", "1", "--size", "640"}},
      {"--size", {"--key", "1", "--size", "0x480"}},
      {"--size", {"--key", "1", "--size", "640x-480"}},
      {"--size", {"--key", "1", "--size", "16385x10"}},
      {"--size", {"--key", "1", "--size", "640x480x3"}},
      {"--select", {"--key", "1", "--select", "1.5"}},
      {"--select", {"--key", "1", "--select", "99999999999"}},
      {"--select", {"--key", "1", "--select", "+-2"}},
      {"--zoom", {"--key", "1", "--zoom", "nan"}},
      {"--zoom", {"--key", "1", "--zoom", "inf"}},
      {"--zoom", {"--key", "1", "--zoom", "-5,5"}},
      {"--zoom", {"--key", "1", "--zoom", "+"}},
      {"--turn", {"--key", "1", "--turn", "15"}},
      {"--turn", {"--key", "1", "--turn", "15,"}},
      {"--turn", {"--key", "1", "--turn", "15,0,3"}},
      {"--filter", {"--key", "1", "--filter", "3"}},
      {"--filter", {"--key", "1", "--filter", "-1"}},
      {"--output", {"--key", "1", "-o", ""}},
      {"--bogus", {"--key", "1", "--bogus"}},
      {"stray", {"--key", "1", "stray"}},
      // Many keys: one file each, so the pattern must hold the key.
      {"--output", {"--key", "1", "--key", "2", "-o", "same.png"}},
      {"--output", {"--key", "1", "--key", "1", "--output=a.png"}},
      {"--key", {"--key", "1", "--key", "x"}},
      // One key a --key: a second word is not a second key.
      {"'2'", {"--key", "1", "2"}},
      {"--keys", {"--keys"}},
      {"--keys", {"--keys", ""}},
      {"--keys", {"--key", "1", "--keys", "keys.txt"}},
      // The map: a sector and --map go together, alone; the sector's size is --sector-size.
      {"--sector KEY", {"--map"}},
      {"add --map", {"--sector", "5"}},
      {"leave out --key", {"--sector", "5", "--map", "--key", "3"}},
      {"leave out --key", {"--sector", "5", "--map", "--keys", "k.txt"}},
      {"--sector-size", {"--sector", "5", "--map", "--sector-size", "0x3"}},
      {"--sector-size is for --sector", {"--key", "1", "--sector-size", "3x3"}},
      {"runs past the last key", {"--sector", "2147483600", "--map", "--sector-size", "9x9"}},
      {"--earthlike greys a sector's map", {"--key", "1", "--earthlike"}},
      {"--class", {"--sector", "5", "--map", "--class", "Q"}},
      {"--catalogue names the hexes", {"--key", "1", "--catalogue", "c.sqlite3"}},
      {"--catalogue needs a file name", {"--sector", "5", "--map", "--catalogue", ""}},
  };
  // Each case builds a fresh argv. The joined arguments become the trace, so a failing case shows
  // its own command line.
  for (const Case& c : cases) {
    std::vector<const char*> argv{"orvane-render"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string line;
    for (const char* arg : c.args) line += std::string(arg) + " ";
    SCOPED_TRACE(line);
    const ParsedRenderOptions parsed =
        parseRenderOptions(static_cast<int>(argv.size()), argv.data());
    EXPECT_FALSE(parsed.options);
    EXPECT_EQ(2, parsed.exitCode);
    EXPECT_NE(std::string::npos, parsed.error.find(c.named)) << parsed.error;
    EXPECT_EQ(std::string::npos, parsed.error.find('\n')) << parsed.error;
    EXPECT_TRUE(parsed.text.empty());
  }
}

// The map test passes --sector-size 32x40 for the grid alongside --size 1280x960 for the picture,
// so it checks that these two sizes never mix. The class "gk" comes back upper-cased as "GK".
TEST(RenderOptions, TheMapTakesTheSectorItsSizeFiltersAndCatalogue) {
  const ParsedRenderOptions parsed =
      parse({"--sector", "1765500000", "--sector-size", "32x40", "--size", "1280x960",
             "--class", "gk", "--earthlike", "--catalogue", "campaign.sqlite3", "--map"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const RenderOptions& o = *parsed.options;
  ASSERT_TRUE(o.mapSector);
  EXPECT_EQ(1765500000, o.mapSector->first());
  EXPECT_EQ(32, o.mapSector->size().columns);
  EXPECT_EQ(40, o.mapSector->size().rows);
  EXPECT_EQ(1280, o.width) << "--size stays the picture's";
  EXPECT_EQ(960, o.height);
  EXPECT_EQ("GK", o.mapFilter.classes);
  EXPECT_EQ(kEarthlike, o.mapFilter.traits & kEarthlike);
  EXPECT_EQ("campaign.sqlite3", o.mapCatalogue);
  EXPECT_TRUE(o.keys.empty());
  EXPECT_EQ("orvane-1765500000.png", pictureFile(o.output, o.mapSector->first()));

  // With no --sector-size the grid is 8 columns by 10 rows, and with no filter options the filter
  // reports nothing set.
  const ParsedRenderOptions plain = parse({"--sector", "7", "--map"});
  ASSERT_TRUE(plain.options) << plain.error;
  EXPECT_EQ(8, plain.options->mapSector->size().columns) << "8x10 unless given";
  EXPECT_EQ(10, plain.options->mapSector->size().rows);
  EXPECT_FALSE(plain.options->mapFilter.any());
  EXPECT_FALSE(parse({"--key", "7"}).options->mapSector);
}

// Repeated keys are kept, in the order given. "{key}" is replaced at each place it appears, so key
// -5 gives "out/-5/p-5.png".
TEST(RenderOptions, ManyKeysEachNameTheirFile) {
  const ParsedRenderOptions parsed =
      parse({"--key", "3", "--key=-5", "--key", "3", "-o", "out/{key}/p{key}.png"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ((std::vector<int32_t>{3, -5, 3}), parsed.options->keys);
  EXPECT_TRUE(parsed.options->keysFile.empty());
  EXPECT_EQ("out/-5/p-5.png", pictureFile(parsed.options->output, -5));

  // The default names every key's file; a pattern without the key serves one key alone.
  EXPECT_EQ("orvane-7.png", pictureFile(parse({"--key", "1", "--key", "2"}).options->output, 7));
  // Only the exact text "{key}" is replaced. "{ke}y.png" is returned unchanged.
  EXPECT_EQ("{ke}y.png", pictureFile("{ke}y.png", 7));
  // checkPattern returns an empty string when the pattern is acceptable. A name without "{key}"
  // fits zero or one keys, but two keys would write the same file.
  EXPECT_EQ("", checkPattern("one.png", 1));
  EXPECT_EQ("", checkPattern("one.png", 0));
  EXPECT_NE("", checkPattern("one.png", 2));
  EXPECT_EQ("", checkPattern("{key}", 2));

  // The keys of a file are read later, so any count of them is taken here.
  const ParsedRenderOptions fromFile = parse({"--keys", "-", "-o", "same.png"});
  ASSERT_TRUE(fromFile.options) << fromFile.error;
  EXPECT_EQ("-", fromFile.options->keysFile);
  EXPECT_TRUE(fromFile.options->keys.empty());
}

}  // namespace
}  // namespace orvane

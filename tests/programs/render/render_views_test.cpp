// Each of orvane-render's view options against the same picture without it, parsed and drawn by
// the program's own code in one context (the images are loaded once, not once a picture): the
// viewer's start values leave the picture as it is, every other value changes it.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "orvane/generation/star.h"
#include "picture.h"
#include "render_options.h"

namespace orvane {
namespace {

// A system whose first slot is a clouded planet, so every option has something to change.
constexpr int32_t kKey = 1765500029;

// The view of `orvane-render --key KEY --size 320x240 WORDS`.
ViewState viewOf(const std::string& words) {
  std::vector<std::string> args = {"orvane-render", "--key", std::to_string(kKey), "--size",
                                   "320x240"};
  std::istringstream split(words);
  for (std::string word; split >> word;) args.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const ParsedRenderOptions parsed = parseRenderOptions(static_cast<int>(argv.size()), argv.data());
  EXPECT_TRUE(parsed.options) << words << ": " << parsed.error;
  return parsed.options ? parsed.options->view : ViewState{};
}

TEST(RenderViews, StartValuesKeepThePictureAndEveryOtherValueChangesIt) {
  std::string error;
  std::vector<std::string> problems;  // no font, say: the picture is drawn all the same
  std::optional<PictureRenderer> renderer =
      PictureRenderer::create(320, 240, ORVANE_DATA_DIR, error, problems);
  ASSERT_TRUE(renderer) << error;
  Star star;
  star.regenerate(kKey, nullptr);
  const PixelImage base = renderer->draw(star, viewOf(""));
  ASSERT_EQ(320u * 240u * static_cast<unsigned>(base.channels), base.pixels.size());

  for (const char* words : {"--select 0", "--zoom -5", "--turn 15,0", "--filter 2"}) {
    SCOPED_TRACE(words);
    EXPECT_TRUE(base.pixels == renderer->draw(star, viewOf(words)).pixels)
        << words << ", the viewer's start, changed the picture";
  }
  for (const char* words : {"--select 1", "--select -1", "--zoom -9", "--turn=-20,40",
                            "--no-lighting", "--no-clouds", "--no-orbits", "--filter 0",
                            "--filter 1"}) {
    SCOPED_TRACE(words);
    EXPECT_FALSE(base.pixels == renderer->draw(star, viewOf(words)).pixels)
        << words << " did not change the picture";
  }
}

}  // namespace
}  // namespace orvane

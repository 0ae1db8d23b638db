// The stars on the game's own root: the row that fills in over a completed level's fade, and
// the level select over the home view (cells, the total, scrolling, locked and open levels).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/ingame_manager.h"
#include "game/flow/level_choice.h"
#include "game/flow/star_rating.h"
#include "game/player/player_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/object_templates.h"
#include "game/services/preference_keys.h"
#include "game/views/complete_card_view_controller.h"
#include "game/views/end_game_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/level_end_views.h"
#include "game/views/level_select_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/stars_row.h"
#include "game/views/view_manager.h"
#include "platform/image/frame_capture.h"
#include "platform/resources/resources.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_inventory.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

namespace fs = std::filesystem;

namespace {

// Looks only at direct children and returns the first match. A missing name is recorded as a
// failure but the test runs on, so the parent itself comes back to keep the caller's dereference
// valid.
platform::SceneObject* Child(platform::SceneObject& o, const std::string& name) {
  for (platform::Transform* c : o.GetTransform().Children()) {
    if (c->Object().Name() == name) return &c->Object();
  }
  ADD_FAILURE() << o.Name() << " has no child " << name;
  return &o;
}

// The game's root and scenes over a level pack of `levels` copies of the stars fixture's first
// level, in a folder of its own.
struct Game : testing_support::GameFixture {
  platform::UiSystem ui;  // the interface's input, as the game's runs attach it
  // Each game owns its pack folder: the constructor creates it and the destructor deletes it with
  // everything inside.
  fs::path pack;

  Game(const char* startScene, int levels, int testingLevel = 0) {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string. The
    // unique name keeps games that run at the same time out of each other's levels.
    std::string pattern = (fs::temp_directory_path() / "bantovelle-stars-XXXXXX").string();
    pack = mkdtemp(pattern.data());
    fs::create_directories(pack / "Levels");
    for (int n = 1; n <= levels; ++n) {
      // The source path is relative, so the tests must run from the folder that holds "tests";
      // copy_file throws otherwise. The copies differ only in file name, which is what makes them
      // levels 1 to n.
      fs::copy_file("tests/fixtures/stars/Levels/1.json",
                    pack / "Levels" / (std::to_string(n) + ".json"));
    }
    ui.Attach(h.engine);
    // The pack is set as the resource root before the scenes are registered, built and loaded, so
    // they find these copies and not the shipped levels.
    platform::SetResourceRoot(h.engine, pack);
    scenes::SceneSettings settings;
    settings.testingLevel = testingLevel;
    settings.ads.network.mode = platform::AdNetworkMode::kOff;
    scenes::RegisterGameScenes(h.engine, settings);
    BuildRoot(settings);
    h.engine.LoadScene(startScene);
    h.Step();
  }
  ~Game() { fs::remove_all(pack); }

  IngameManager& Manager() { return *IngameManager::Instance(h.engine); }
  // Finds active buttons only. When none has the name, the failure is recorded and the first
  // active button stands in, because a reference has to be returned.
  platform::UiButton& Button(const std::string& name) {
    for (platform::UiButton* b : h.engine.FindComponents<platform::UiButton>()) {
      if (b->Object().Name() == name) return *b;
    }
    ADD_FAILURE() << "no active button " << name;
    return *h.engine.FindComponents<platform::UiButton>().front();
  }
  // Presses and releases at a point of the logical screen, pixels.
  platform::Vec2 World(platform::Vec2 screen) {
    // Moves the origin from the screen's corner to its middle and scales 128 pixels to one world
    // unit: a point 128 pixels right of the centre gives x = 1. The y axis isn't flipped, as both
    // spaces grow upwards.
    return {(screen.x - platform::kScreenWidth * 0.5f) / 128.0f,
            (screen.y - platform::kScreenHeight * 0.5f) / 128.0f};
  }
  platform::Vec2 Centre(const std::string& button) {
    return Button(button).Object().GetComponent<platform::UiRect>()->Placement().Center();
  }
  // Press and release each get a frame of their own, so the tap travels through the real input.
  // Click() on a button skips that path.
  void Tap(platform::Vec2 screen) {
    h.Press(World(screen));
    h.Step();
    h.Release(World(screen));
    h.Step();
  }
  // Null is a valid answer here: it means that no select is active, which the tests use to check
  // that it's gone.
  LevelSelectViewController* Select() {
    return h.engine.FindComponent<LevelSelectViewController>();
  }
};

TEST(CompleteCard, TheStarsFillInOneByOneWithinTheFadeAndStayReadablePastIt) {
  Game g(scenes::kIngame, 1, 1);
  g.h.StepSeconds(1.1f);  // the level stands
  IngameManager& game = g.Manager();
  // Cleared with the first move: three stars.
  game.totalReflectObjectFaded = 0;
  // The player's number counts down, so one less than the level's allowance means a single move
  // was spent.
  PlayerController::Instance(g.h.engine)->numberOfMoves = game.numberOfMoves - 1;
  game.CompletedLevel();
  EXPECT_EQ(game.EarnedStars(), 3);

  EndGameViewController& end =
      *ViewManager::Instance(g.h.engine)->GetIngameViewController().endGameViewControl;
  // The card is fetched even while hidden, as it may not be showing yet; at(0) throws if the root
  // has none.
  CompleteCardViewController* card =
      g.h.engine.FindComponentsIncludingInactive<CompleteCardViewController>().at(0);
  ASSERT_NE(card->stars, nullptr);
  StarsRow& row = *card->stars;
  // Frames after the completion at which each star is full, at which the end-game view's fade
  // is over, the loading screen comes, and the card goes.
  std::vector<int> filledAt;
  int fadeEnd = -1, loading = -1, gone = -1;
  // Watches frame by frame until the card goes. The cap of 400 frames, under seven seconds at 60 a
  // second, ends the loop if it never does.
  for (int f = 1; f <= 400 && gone < 0; ++f) {
    g.h.Step();
    if (f == 2) EXPECT_EQ(row.levelText->Text(), "Level 1 complete");
    // Records at most one star a frame. Two stars filling together would be noted one frame apart
    // and fail the spacing check below.
    if (row.FilledCount() > static_cast<int>(filledAt.size())) filledAt.push_back(f);
    if (fadeEnd < 0 && end.IsActive() && end.blackPanelImg->Color().a >= 1.0f) fadeEnd = f;
    if (loading < 0 && g.h.engine.ActiveSceneName() == scenes::kLoading) {
      loading = f;
      // The scene change must not catch a star half grown: each is at full size when the loading
      // screen appears.
      for (platform::UiRect* star : row.filledStars) EXPECT_EQ(star->LocalScale().x, 1.0f);
    }
    // The first frame is left out, since a card not yet active then would look as if it had
    // already gone.
    if (f > 1 && !card->IsActive()) gone = f;
  }
  // Fatal, because the lines below index all three entries.
  ASSERT_EQ(filledAt.size(), 3u);
  // The game steps 60 frames a second, so 0.3 s is 18 frames; one frame either way allows for
  // rounding.
  EXPECT_NEAR(filledAt[1] - filledAt[0], 18, 1) << "0.3 s apart";
  EXPECT_NEAR(filledAt[2] - filledAt[1], 18, 1);
  // 0.3 s of waiting and 0.5 s of fading make 0.8 s, or 48 frames.
  EXPECT_NEAR(fadeEnd, 48, 1) << "the fade keeps its timing: 0.3 s after the completion, 0.5 s";
  // With the fade over at frame 48 and two gaps of 18, the first star has to be full by frame 11.
  EXPECT_LT(filledAt[2], fadeEnd) << "every star is in before the screen is black";
  // This also fails if the loading screen never came, since the value is then still -1.
  EXPECT_GT(loading, fadeEnd) << "the loading screen comes when it always came";
  // A positive value shows that the loop ended because the card went, not because it ran out of
  // frames.
  ASSERT_GT(gone, 0);
  EXPECT_GT(gone, loading) << "the card stays over the loading screen";
  EXPECT_GE(gone - filledAt[2], 60) << "the full row stays readable for a second at least";
}

TEST(CompleteCard, AGameOverShowsNoCard) {
  Game g(scenes::kIngame, 1, 1);
  g.h.StepSeconds(1.1f);
  g.Manager().GameOver();
  g.h.StepSeconds(1.0f);
  CompleteCardViewController* card =
      g.h.engine.FindComponentsIncludingInactive<CompleteCardViewController>().at(0);
  EXPECT_FALSE(card->IsActive());
  EXPECT_FALSE(card->stars->content->ActiveSelf());
  EXPECT_EQ(g.Manager().EarnedStars(), 0);
}

TEST(LevelSelect, ShowsEveryLevelWithItsStarsOpenUpToTheSavedLevelAndTheTotalOnHome) {
  Game g(scenes::kHome, 30);
  // Stored before the home view showed: set them and show the home view again.
  g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 13);
  g.prefs.store.SetInt(LevelStarsKey(1), 3);
  g.prefs.store.SetInt(LevelStarsKey(2), 1);
  g.prefs.store.SetInt(LevelStarsKey(12), 2);
  g.prefs.store.SetInt(LevelStarsKey(31), 3);  // past the pack's end: not counted
  ViewManager::Instance(g.h.engine)->OnLoadingSceneDone(scenes::kLoading);
  ViewManager::Instance(g.h.engine)->OnLoadingSceneDone(scenes::kHome);
  g.h.Step();
  platform::SceneObject& levels = g.Button("levels").Object();
  // 3 + 1 + 2 from levels 1, 2 and 12; counting level 31 as well would give 9.
  EXPECT_EQ(levels.GetComponent<StarTotalText>()->text->Text(), "6");

  g.Button("levels").Click();
  LevelSelectViewController* select = g.Select();
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->LevelCount(), 30);
  EXPECT_EQ(select->totalText->Text(), "6");
  // The next level shows on screen, below the header.
  const platform::Vec2 next = g.Centre("level_13");
  EXPECT_GT(next.y, 0.0f);
  // Screen y grows upwards, so below the header means less than the screen's height minus the
  // header's.
  EXPECT_LT(next.y, platform::kScreenHeight - LevelSelectViewController::kHeaderHeight);

  auto part = [&](int level, const char* name) {
    return Child(g.Button("level_" + std::to_string(level)).Object(), name);
  };
  // The saved level, 13, is the one to play next: it carries the marker in place of stars, 12
  // before it is open and 14 is the first one locked.
  EXPECT_TRUE(part(13, "Next")->ActiveSelf());
  EXPECT_FALSE(part(13, "Stars")->ActiveSelf());
  EXPECT_TRUE(part(14, "Lock")->ActiveSelf());
  EXPECT_FALSE(part(12, "Lock")->ActiveSelf());
  // A default Look supplies the expected colours, so these checks hold only while the select on
  // the root keeps the defaults.
  const LevelSelectViewController::Look look;
  // Stars are numbered from 1, so for a level with two stars Star2 is lit and Star3 is not.
  auto star = [&](int level, int i) {
    return Child(*part(level, "Stars"), "Star" + std::to_string(i))
        ->GetComponent<platform::UiImage>()
        ->Color();
  };
  EXPECT_EQ(star(2, 1), look.starOn);
  EXPECT_EQ(star(2, 2), look.starOff);
  EXPECT_EQ(star(12, 2), look.starOn);
  EXPECT_EQ(star(12, 3), look.starOff);
}

TEST(LevelSelect, ADragScrollsWithoutPickingAndATapPicks) {
  Game g(scenes::kHome, 40);
  g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 3);
  g.Button("levels").Click();
  LevelSelectViewController& select = *g.Select();
  EXPECT_EQ(select.Scroll(), 0.0f);
  EXPECT_GT(select.MaxScroll(), 900.0f) << "ten rows, five of them on screen";

  // A drag from a level's cell scrolls the grid and picks nothing.
  const platform::Vec2 from = g.Centre("level_2");
  g.h.Press(g.World(from));
  g.h.Step();
  // Ten moves of 30 pixels, one a frame, add up to 300 upwards. The scroll must match the finger's
  // whole path, with nothing lost at the start of the drag.
  for (int i = 1; i <= 10; ++i) {
    g.h.Drag(g.World({from.x, from.y + 30.0f * i}));
    g.h.Step();
  }
  g.h.Release(g.World({from.x, from.y + 300.0f}));
  g.h.Step();
  EXPECT_NEAR(select.Scroll(), 300.0f, 0.5f);
  EXPECT_FALSE(LevelChoice::Of(g.h.engine).picked);
  // Never past either end.
  select.SetScroll(-50.0f);
  EXPECT_EQ(select.Scroll(), 0.0f);
  select.SetScroll(1e6f);
  EXPECT_EQ(select.Scroll(), select.MaxScroll());
  // The taps below aim at cells in the first row, which the full scroll carried out of view.
  select.SetScroll(0.0f);
  g.h.Step();

  // A locked level picks nothing; an open one is played, replayed below the saved level.
  g.Tap(g.Centre("level_4"));
  EXPECT_FALSE(LevelChoice::Of(g.h.engine).picked);
  g.Tap(g.Centre("level_2"));
  EXPECT_TRUE(LevelChoice::Of(g.h.engine).picked);
  EXPECT_EQ(LevelChoice::Of(g.h.engine).replayLevel, 2);
  g.h.StepSeconds(0.3f);
  EXPECT_EQ(g.h.engine.ActiveSceneName(), scenes::kIngame);
  // The game was built with testing level 0, so the 2 here comes from the pick.
  EXPECT_EQ(g.Manager().testingLevel, 2);
  EXPECT_FALSE(select.IsOpen());

  // Back home, the select is closed, and play is the saved level again.
  ViewManager::Instance(g.h.engine)->LoadSceneDirectly(scenes::kHome, 0.0f);
  g.h.Step(3);
  EXPECT_EQ(g.Select(), nullptr) << "the home screen comes back without the select";
  g.Button("play").Click();
  // Play must drop the earlier pick, or level 2 would be replayed in place of saved level 3.
  EXPECT_FALSE(LevelChoice::Of(g.h.engine).picked);
}

TEST(LevelNumber, TheNumberThatDropsInIsTheLevelBeingBuiltAndNoneAfterTheLast) {
  // Reads the text of the number itself, whether or not it has dropped into view.
  auto shown = [](Game& g) {
    return ViewManager::PlayingViewOf(g.h.engine)->levelNumberTxt->Text();
  };
  {
    SCOPED_TRACE("a level replayed from the level select");
    Game g(scenes::kHome, 5);
    g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 3);
    g.Button("levels").Click();
    g.h.Step();
    g.Tap(g.Centre("level_1"));
    g.h.StepSeconds(0.3f);
    ASSERT_EQ(g.h.engine.ActiveSceneName(), scenes::kIngame);
    EXPECT_EQ(shown(g), "1");
  }
  {
    SCOPED_TRACE("a testing level");
    Game g(scenes::kIngame, 5, 2);
    g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 4);
    // The constructor loaded the scene before the saved level was stored, so it's loaded again.
    // Testing level 2 must then win over saved level 4.
    ViewManager::Instance(g.h.engine)->LoadSceneDirectly(scenes::kIngame, 0.0f);
    g.h.Step(2);
    EXPECT_EQ(shown(g), "2");
  }
  {
    SCOPED_TRACE("every level completed");
    Game g(scenes::kHome, 5);
    // One past the pack's five levels, which is how a player who has finished everything is
    // stored.
    g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 6);
    g.Tap(g.Centre("play"));
    g.h.StepSeconds(0.3f);
    ASSERT_EQ(g.h.engine.ActiveSceneName(), scenes::kIngame);
    IngameViewController& ingame = ViewManager::Instance(g.h.engine)->GetIngameViewController();
    EXPECT_TRUE(ingame.levelsFinishedViewControl->IsActive()) << "at once, not a second later";
    g.h.StepSeconds(0.2f);  // mid-way through where a level number would drop in
    // Half a second after the tap the number must still be at its hidden height.
    EXPECT_EQ(ingame.PlayingViewControl().levelNumberTxtTrans->AnchoredPosition().y,
              PlayingViewController::kLevelNumberHiddenY)
        << "no level 6 drops in";
  }
}

TEST(EndViews, TitlesHaveRoomInTheirCardsAndLabelsKeepClearOfTheirGlyphs) {
  // What the views draw, found by the end of its path.
  auto text = [](platform::Engine& engine, const std::string& tail) {
    platform::ShownText found;
    for (const platform::ShownText& t : platform::ShownTexts(engine)) {
      if (t.path.size() >= tail.size() && t.path.ends_with(tail)) found = t;
    }
    EXPECT_TRUE(found.text) << "no text " << tail;
    return found;
  };
  auto rect = [](platform::Engine& engine, const std::string& name) {
    for (platform::UiRect* r : engine.FindComponents<platform::UiRect>()) {
      if (r->Object().Name() == name) return r->Placement();
    }
    ADD_FAILURE() << "no rect " << name;
    return platform::UiPlacement{};
  };
  constexpr float kMargin = 32.0f;  // reference pixels between a title and its card's edge
  {
    SCOPED_TRACE("game over");
    Game g(scenes::kIngame, 1, 1);
    g.h.StepSeconds(1.5f);
    g.Manager().GameOver();
    g.h.StepSeconds(1.5f);
    // The picture itself isn't examined. The frame is drawn first so that the bounds read below
    // are those of text really drawn.
    ASSERT_TRUE(platform::RenderDetached(g.h.engine, 720, 1280, scenes::kBackgroundColor));
    const platform::ShownText title = text(g.h.engine, "OutOfMoves/Title");
    const platform::UiPlacement card = rect(g.h.engine, "OutOfMoves");
    // Measured from the drawn letters, not the text's box: a card starting at x = 100 needs its
    // title to start at 132 or later.
    EXPECT_GE(title.drawnMin.x - card.Min().x, kMargin);
    EXPECT_GE(card.Max().x - title.drawnMax.x, kMargin);
  }
  {
    SCOPED_TRACE("every level completed");
    Game g(scenes::kHome, 2);
    g.prefs.store.SetInt(Zendrix::PreferenceKeys::SAVED_LEVEL_PPK, 3);
    g.Tap(g.Centre("play"));
    g.h.StepSeconds(0.5f);
    ASSERT_TRUE(platform::RenderDetached(g.h.engine, 720, 1280, scenes::kBackgroundColor));
    const platform::ShownText label = text(g.h.engine, "play_again/Label");
    platform::UiPlacement glyph{};
    for (platform::UiRect* r : g.h.engine.FindComponents<platform::UiRect>()) {
      // The name Glyph alone doesn't say whose icon it is, so the parent has to be the play_again
      // button.
      if (r->Object().Name() == "Glyph" && r->Object().Parent()->Name() == "play_again")
        glyph = r->Placement();
    }
    // An icon ending at x = 300 needs the label to start at 312 or later; an overlap makes the
    // difference negative and fails too.
    EXPECT_GE(label.drawnMin.x - glyph.Max().x, 12.0f) << "the icon touches the label";
  }
}

}  // namespace

}  // namespace Zendrix

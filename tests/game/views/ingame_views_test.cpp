// The in-game views on the game's own root and game scene: the delayed switches, the hint
// button's watch and press, the revive count's text, the end-game layouts and the pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/game_trace.h"
#include "game/flow/ingame_manager.h"
#include "game/scenes/game_scenes.h"
#include "game/views/end_game_view_controller.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/level_end_views.h"
#include "game/views/pause_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/revive_view_controller.h"
#include "game/views/view_manager.h"
#include "game/views/view_trace.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "tests/support/game/game_fixture.h"

namespace Zendrix {

using Zendrix::IngameState;

namespace {

// Builds a running level 1 on the real root and game scene, then lets tests drive the manager or
// press view buttons and step engine time before reading the views back. Loading subscribes to the
// revive count first, so `counts` holds every value written since, in order. Tests build their own
// game, so no state passes between them. Time moves only through `h`, which makes the waits below
// sums of steps measured from the call that started the delay.
struct Game : testing_support::GameFixture {
  std::vector<float> counts;
  platform::Subscription countSubscription;

  explicit Game(platform::AdNetworkMode ads = platform::AdNetworkMode::kReady,
                float reviveWaitTime = 5.0f) {
    scenes::SceneSettings settings;
    settings.testingLevel = 1;
    settings.ads.network.mode = ads;
    scenes::RegisterGameScenes(h.engine, settings);
    BuildRoot(settings);
    countSubscription =
        ViewTrace::ReviveCountWritten(h.engine).Subscribe([this](float v) { counts.push_back(v); });
    h.engine.LoadScene(scenes::kIngame);
    h.Step();
    Manager().reviveWaitTime = reviveWaitTime;
  }
  ~Game() { countSubscription.Reset(); }

  IngameManager& Manager() { return *IngameManager::Instance(h.engine); }
  IngameViewController& Ingame() {
    return ViewManager::Instance(h.engine)->GetIngameViewController();
  }
  PlayingViewController& Playing() { return Ingame().PlayingViewControl(); }
  ReviveViewController& Revive() { return *Ingame().reviveViewControl; }
  EndGameViewController& EndGame() { return *Ingame().endGameViewControl; }
};

TEST(IngameViews, ADelayedSwitchShowsItsViewWhateverTheStateIsBy) {
  Game g;
  g.h.StepSeconds(1.1f);  // the level stands
  g.Manager().Revive();
  g.h.StepSeconds(0.1f);
  g.Manager().SetContinueGame();  // playing again at once...
  EXPECT_TRUE(g.Playing().IsActive());
  EXPECT_FALSE(g.Revive().IsActive());
  // 0.1 + 0.25 = 0.35 s since Revive(), just past the 0.3 s delay. Going back to playing in
  // between did not cancel the pending switch.
  g.h.StepSeconds(0.25f);  // ...and still the revive view 0.3 s after its state
  EXPECT_TRUE(g.Revive().IsActive());
  EXPECT_FALSE(g.Playing().IsActive());
}

TEST(IngameViews, TheHintButtonComesWithAVideoAndStaysAwayOncePressed) {
  Game g;
  platform::UiRect* hint = g.Playing().hintBtnTrans;
  g.h.StepSeconds(1.9f);
  EXPECT_FALSE(hint->Object().ActiveSelf()) << "the watch waits 2 s";
  // 2.6 s in all: past the 2 s wait, with 0.6 s left over for the button to reach its resting
  // height.
  g.h.StepSeconds(0.7f);
  ASSERT_TRUE(hint->Object().ActiveSelf());
  EXPECT_NEAR(hint->AnchoredPosition().y, PlayingViewController::kTopRestY, 1.0f);

  g.Playing().HintBtn();
  // Read with no step in between, so the press itself must move the button; an animated exit would
  // fail here.
  EXPECT_EQ(hint->AnchoredPosition().y, PlayingViewController::kTopHiddenY);
  g.h.StepSeconds(8.0f);  // the video, and long past the watch's checks
  // A pressed button is put away by its position alone: its object stays active, so a check of
  // ActiveSelf() cannot tell whether the player sees it.
  EXPECT_TRUE(hint->Object().ActiveSelf());
  EXPECT_EQ(hint->AnchoredPosition().y, PlayingViewController::kTopHiddenY);

  // A new showing hides it and starts the watch afresh.
  g.Playing().OnShow();
  EXPECT_FALSE(hint->Object().ActiveSelf());
}

TEST(IngameViews, TheReviveCountIsWrittenShortAndNeverBelowZero) {
  Game g(platform::AdNetworkMode::kReady, 4.5f);
  g.h.StepSeconds(1.1f);
  g.Manager().Revive();
  // The view shows 0.3 s after Revive(), so this looks about 0.05 s into the countdown, when the
  // text still has the full wait and the slider is full.
  g.h.StepSeconds(0.35f);
  ASSERT_TRUE(g.Revive().IsActive());
  EXPECT_EQ(g.Revive().reviveCountTxt->Text(), "4.5");
  EXPECT_EQ(g.Revive().reviveSliderImg->FillAmount(), 1.0f);
  // About 5.35 s after the showing, short of the 5.5 s end; the 0.2 s step below crosses it at
  // about 5.55 s.
  g.h.StepSeconds(5.3f);  // the game is over 5.5 s after the showing
  EXPECT_EQ(g.Manager().IngameState(), IngameState::Ingame_Revive);
  g.h.StepSeconds(0.2f);
  // Each write is one less, and the last is held at 0 where 0.5 - 1 would give -0.5. Halves are
  // exact in a float, so comparing with == is sound.
  EXPECT_EQ(g.counts, (std::vector<float>{4.5f, 3.5f, 2.5f, 1.5f, 0.5f, 0.0f}));
  EXPECT_EQ(g.Manager().IngameState(), IngameState::Ingame_GameOver);
}

TEST(IngameViews, TheEndGameViewDimsForAGameOverAndShowsNoButtonAfterACompletedLevel) {
  {
    Game g(platform::AdNetworkMode::kOff);
    g.h.StepSeconds(1.1f);
    g.Manager().GameOver();
    // Long enough for the view's delay, the dimming and the buttons' entrance to have ended, since
    // the resting values are what is checked.
    g.h.StepSeconds(2.0f);
    EndGameViewController& end = g.EndGame();
    ASSERT_TRUE(end.IsActive());
    EXPECT_FLOAT_EQ(end.blackPanelImg->Color().a, 0.25f);
    for (platform::UiRect* b : {end.shareBtnTrans, end.replayBtnTrans, end.homeBtnTrans}) {
      EXPECT_TRUE(b->Object().ActiveSelf());
      EXPECT_NEAR(b->AnchoredPosition().y, EndGameViewController::kButtonShownY, 1.0f);
    }
    EXPECT_EQ(end.outOfMovesText->LocalScale().x, 1.0f);
  }
  {
    Game g(platform::AdNetworkMode::kOff);
    g.h.StepSeconds(1.1f);
    g.Manager().CompletedLevel();
    // Only just after the view shows; the panel's full opacity is checked later, 0.9 s after
    // completion.
    g.h.StepSeconds(0.35f);
    EndGameViewController& end = g.EndGame();
    ASSERT_TRUE(end.IsActive());
    for (platform::UiRect* b : {end.shareBtnTrans, end.replayBtnTrans, end.homeBtnTrans})
      EXPECT_FALSE(b->Object().ActiveSelf());
    g.h.StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(end.blackPanelImg->Color().a, 1.0f);
  }
}

// "Play again" after the last level tells the saved level as saved only when it is on the disk.
TEST(IngameViews, PlayAgainTellsASavedLevelThatWasNotWrittenAsAFailure) {
  Game g;
  // Swapped in after the scene has loaded, so the save made by the button press is the one that
  // meets the store that cannot write.
  platform::Preferences::Install(g.h.engine, platform::Preferences::Unsaved("no data folder"));
  std::vector<int> saved;
  std::vector<std::string> failed;
  // The subscriptions are declared after the vectors they fill and after the game, so they end
  // first and no callback can reach a destroyed vector.
  auto savedSubscription =
      GameTrace::SavedLevelWritten(g.h.engine).Subscribe([&](int v) { saved.push_back(v); });
  auto failedSubscription =
      GameTrace::SaveFailed(g.h.engine).Subscribe([&](const SaveFailedTrace& t) {
        failed.push_back(t.key);
      });
  // The view has not been shown in this run, so the search has to include inactive objects.
  auto views = g.h.engine.FindComponentsIncludingInactive<LevelsFinishedViewController>();
  ASSERT_FALSE(views.empty());
  views[0]->PlayAgainBtn();
  // The message is evaluated only when the check fails, that is when `saved` has an element, so
  // saved[0] is valid there.
  EXPECT_TRUE(saved.empty()) << "told saved: " << saved[0];
  EXPECT_EQ(failed, (std::vector<std::string>{"ZENDRIX_SAVED_LEVEL"}));
  EXPECT_EQ(platform::Preferences::Of(g.h.engine).GetInt("ZENDRIX_SAVED_LEVEL"), 1)
      << "the value holds for the run";
}

TEST(IngameViews, ThePauseViewFreezesGameTimeUntilResumed) {
  Game g(platform::AdNetworkMode::kReady);
  g.h.StepSeconds(1.1f);
  g.Manager().Revive();
  g.h.StepSeconds(1.0f);  // the countdown has begun
  const size_t written = g.counts.size();
  g.Ingame().OpenPauseView();
  EXPECT_TRUE(g.Ingame().IsPaused());
  EXPECT_EQ(g.h.engine.TimeScale(), 0.0f);
  // Twice the default 5 s wait: a countdown still running would have written more counts and ended
  // the game.
  g.h.StepSeconds(10.0f);
  EXPECT_EQ(g.counts.size(), written);
  EXPECT_EQ(g.Manager().IngameState(), IngameState::Ingame_Revive);
  g.Ingame().pauseViewControl->ResumeBtn();
  EXPECT_EQ(g.h.engine.TimeScale(), 1.0f);
  // With the 1 s before the pause this makes 6 s of game time since Revive(), enough for the 0.3 s
  // delay and the rest of the countdown, which goes on from where it stopped.
  g.h.StepSeconds(5.0f);
  EXPECT_EQ(g.Manager().IngameState(), IngameState::Ingame_GameOver);
}

}  // namespace

}  // namespace Zendrix

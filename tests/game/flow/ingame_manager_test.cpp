/*
 * Drives the manager of a game scene through whole attempts and checks the state, score, saved
 * level, music and player that result. World builds the services and the scene, puts its own Build
 * in place of the real level builder, and records every state change from before the scene loads.
 * A test sets up the level, the store and any testing level first, then calls Start or
 * StartAndBuild, fades objects with Fade, and reports the end of the shot through
 * HandlePlayerMoveOut or HandlePlayerDied. Time moves when the harness is stepped, so delayed
 * effects are checked just before and just after they are due.
 */
#include "game/flow/ingame_manager.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "game/objects/hint_controller.h"
#include "game/objects/reflect_object_controller.h"
#include "game/player/player_controller.h"
#include "game/services/ad_manager.h"
#include "game/services/preference_keys.h"
#include "game/services/services_manager.h"
#include "game/services/share_manager.h"
#include "game/services/sound_manager.h"
#include "game/views/ingame_view_controller.h"
#include "game/views/playing_view_controller.h"
#include "game/views/view_manager.h"
#include "platform/audio/audio.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/ui_rect.h"
#include "tests/support/game/game_fixture.h"
#include "tests/support/memory_files.h"

namespace Zendrix {

using platform::AudioCall;
using platform::AudioClip;
using platform::AudioRecord;
using Zendrix::IngameState;
using Zendrix::PreferenceKeys;

namespace {

constexpr auto kSaved = PreferenceKeys::SAVED_LEVEL_PPK;

// What the test level holds; the builder below lays it out as level construction does.
struct TestLevel {
  // How many reflect objects Build creates; 0 is allowed and leaves 0 percent remaining.
  int reflects = 8;
  // The largest share of objects, in percent, that may remain for the shot to complete the level.
  // Equality passes: with 25, one object left of four is enough.
  int percent = 0;
  int moves = 3;
  // Makes Build return a failure before it places anything or touches the counters.
  bool fails = false;
  // When false, Build skips OnReset, so the ball stays out of the screen after the level stands.
  bool readiesPlayer = true;
};

// The game's long-lived root and a game scene (player, hint marker, controller), on a silent
// audio output and an in-memory store.
struct World : testing_support::GameFixture {
  // The three pointers are null until Start has loaded the scene. World never deletes what they
  // point to; the objects are created through the engine.
  PlayerController* player = nullptr;
  HintController* hint = nullptr;
  IngameManager* game = nullptr;

  // Read when Build runs, about a second after the start, so a test has to change it before that.
  TestLevel level;
  // Copied to the manager while the scene loads, so it must be set before Start. With 0 the saved
  // level is played.
  int testingLevel = 0;
  int builds = 0;
  // Every object that Build made, in creation order. Fade and FadedCount walk this list.
  std::vector<ReflectObjectController*> reflects;
  std::vector<IngameState> states;
  // Subscribes while the members are initialised, ahead of any scene, so that the first Playing
  // state is recorded too. It is declared after states and therefore destroyed before it, which
  // keeps the callback from writing to a vector that is gone.
  platform::Subscription stateLog = IngameManager::GameStateChanged(h.engine).Subscribe(
      [this](IngameState s) { states.push_back(s); });

  World() { BuildRoot(); }

  // Loads the game scene and runs its first frame: the controller starts playing.
  void Start() {
    // The load callback puts the testing level and the builder in place before the step below runs
    // the controller's first frame.
    h.LoadScene("Ingame", [this](platform::Engine& e) {
      player = &e.CreateObject("Player").AddComponent<PlayerController>();
      hint = &e.CreateObject("Hint").AddComponent<HintController>();
      game = &e.CreateObject("IngameManager").AddComponent<IngameManager>();
      game->hintControl = hint;
      game->testingLevel = testingLevel;
      game->levelBuilder = [this](IngameManager& m) { return Build(m); };
    });
    h.Step();
  }
  // Starts and waits until the level stands.
  void StartAndBuild() {
    // Start runs one frame and the wait adds a second, which passes the moment of the build. A
    // failed ASSERT in here leaves this helper but not the calling test.
    Start();
    h.StepSeconds(1.0f);
    ASSERT_EQ(builds, 1);
  }

  // Stands in for the real level construction: it picks the level number, creates the objects,
  // sets both counters and the moves, and readies the player. The count of builds goes up first,
  // so a failing build is counted as well.
  LevelBuildOutcome Build(IngameManager& m) {
    ++builds;
    // A testing level other than 0 goes before the saved one. The saved level is read at the time
    // of the build, through the preferences installed on the engine.
    const int n = m.testingLevel != 0 ? m.testingLevel
                                      : platform::Preferences::Of(m.GetEngine()).GetInt(kSaved, 0);
    if (level.fails) return {LevelBuildOutcome::Kind::kFailed, n, "no level file"};
    m.percentToCpmpleteLevel = level.percent;
    for (int i = 0; i < level.reflects; ++i) {
      auto* r = &h.engine.CreateObject("Reflect").AddComponent<ReflectObjectController>();
      m.listReflectObjectControl.push_back(r);
      reflects.push_back(r);
    }
    // Both counters start at the full number. totalReflectObjectFaded then counts down with each
    // hit: after 9 hits on 10 objects it stands at 1. A failed shot or a revive must bring it back
    // to the full number.
    m.totalReflectObjectFaded = static_cast<int32_t>(m.listReflectObjectControl.size());
    m.totalReflectObjectFadedTemp = m.totalReflectObjectFaded;
    m.numberOfMoves = level.moves;
    if (level.readiesPlayer) PlayerController::Instance(h.engine)->OnReset();
    PlayerController::Instance(h.engine)->SetNumberOfMoves(level.moves);
    playingView->ShowNumberOfMovesTxt();
    return {LevelBuildOutcome::Kind::kBuilt, n, ""};
  }

  // The ball hits `count` unfaded reflect objects, in list order.
  void Fade(int count) {
    // Marks each object faded before telling the manager, and skips those already faded, so no
    // object is counted twice however often Fade is called between resets. If fewer than count are
    // left, it fades those and stops.
    for (ReflectObjectController* r : reflects) {
      if (count == 0) break;
      if (r->IsFaded) continue;
      r->IsFaded = true;
      game->CountReflectObjectFaded();
      --count;
    }
  }

  // A missing key reads as 0, which a test can tell from the 1 that a first start writes.
  int Saved() const { return prefs.store.GetInt(kSaved, 0); }
  int FadedCount() const {
    int n = 0;
    for (auto* r : reflects) n += r->IsFaded ? 1 : 0;
    return n;
  }
  // Calls of one kind on one source since the records were last cleared.
  std::vector<AudioRecord> Calls(const std::string& source, AudioCall call) const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : audio->Records()) {
      if (r.source == source && r.call == call) out.push_back(r);
    }
    return out;
  }
  // Clip names in the order they were played, repeats included, so a test can compare the whole
  // sequence.
  std::vector<std::string> OneShotClips() const {
    std::vector<std::string> out;
    for (const AudioRecord& r : Calls("sound", AudioCall::OneShot)) out.push_back(r.clip);
    return out;
  }
};

TEST(IngameManager, StartUpOnAnEmptyStoreCreatesTheSavedLevelAndPlaysLevelOne) {
  World w;
  w.Start();
  EXPECT_EQ(w.Saved(), 1);
  EXPECT_EQ(w.h.engine.TargetFrameRate(), 60);
  EXPECT_EQ(w.views->LoadedSceneNames(), (std::vector<std::string>{"Ingame"}));
  EXPECT_EQ(w.states, (std::vector<IngameState>{IngameState::Ingame_Playing}));
  EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_Playing);
  EXPECT_FALSE(w.game->IsRevived());
  EXPECT_FALSE(w.hint->Object().ActiveSelf());
  EXPECT_EQ(w.player->PlayerState(), Zendrix::PlayerState::Player_Living);
  // The level number has begun its pass.
  EXPECT_LT(w.playingView->levelNumberTxtTrans->AnchoredPosition().y,
            PlayingViewController::kLevelNumberHiddenY);
  // The ball stays out of the screen until the build readies the player, which is checked again
  // after the build.
  EXPECT_TRUE(w.player->IsOutOfTheScreen());

  // Music half a second in, the build one second in.
  w.h.StepSeconds(0.48f);
  EXPECT_FALSE(w.sound->musicSource.IsPlaying());
  // The waits lie on both sides of each due time. Music is still silent at 0.48 s and plays at
  // 0.53 s; there is no build yet at 0.98 s and there is one at 1.03 s.
  w.h.StepSeconds(0.05f);
  EXPECT_TRUE(w.sound->musicSource.IsPlaying());
  EXPECT_EQ(w.sound->musicSource.Clip(), w.sound->background.AudioClip());
  EXPECT_TRUE(w.sound->musicSource.Loop());
  w.h.StepSeconds(0.45f);
  EXPECT_EQ(w.builds, 0);
  EXPECT_FALSE(w.game->LastBuildOutcome().has_value());
  w.h.StepSeconds(0.05f);
  EXPECT_EQ(w.builds, 1);
  ASSERT_TRUE(w.game->LastBuildOutcome().has_value());
  EXPECT_EQ(w.game->LastBuildOutcome()->kind, LevelBuildOutcome::Kind::kBuilt);
  EXPECT_EQ(w.game->LastBuildOutcome()->level, 1);
  EXPECT_FALSE(w.player->IsOutOfTheScreen());
  EXPECT_EQ(w.player->numberOfMoves, 3);
  EXPECT_EQ(testing_support::ShownMoves(*w.playingView), 3);
  EXPECT_EQ(w.game->totalReflectObjectFadedTemp, 8);
  EXPECT_EQ(w.game->totalReflectObjectFaded, 8);
  // The build raises no state change: the one event is still the Playing of the first frame.
  EXPECT_EQ(w.states.size(), 1u);
}

TEST(IngameManager, AStoredLevelIsKeptAndATestingLevelIsBuiltAndNeverAdvancesIt) {
  {
    // Each block has a World of its own, so the second half starts from a fresh store. In the
    // first, winning saved level 7 stores 8; in the second, winning testing level 4 leaves the
    // stored 2 alone.
    World w;
    (void)w.prefs.store.SetInt(kSaved, 7);
    w.StartAndBuild();
    EXPECT_EQ(w.game->LastBuildOutcome()->level, 7);
    w.Fade(8);
    w.game->HandlePlayerMoveOut();
    EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_CompletedLevel);
    EXPECT_EQ(w.Saved(), 8);
  }
  {
    World w;
    (void)w.prefs.store.SetInt(kSaved, 2);
    w.testingLevel = 4;
    w.StartAndBuild();
    EXPECT_EQ(w.game->LastBuildOutcome()->level, 4);
    w.Fade(8);
    w.game->HandlePlayerMoveOut();
    EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_CompletedLevel);
    EXPECT_EQ(w.Saved(), 2);
  }
}

TEST(IngameManager, RemainingPercentageDecidesTheShot) {
  struct Case {
    const char* name;
    int objects;
    int threshold;
    int left;
    int percent;
    bool completes;
  };
  const Case cases[] = {
      {"12.5 rounds to even 12", 8, 12, 1, 12, true},
      {"37.5 rounds to even 38", 8, 37, 3, 38, false},
      {"33.33 rounds to 33", 3, 33, 1, 33, true},
      {"66.67 rounds to 67", 3, 33, 2, 67, false},
      {"equal to the threshold", 4, 25, 1, 25, true},
      {"threshold 0 with one left", 8, 0, 1, 12, false},
      {"threshold 0 with all faded", 8, 0, 0, 0, true},
      {"nothing faded", 5, 99, 5, 100, false},
      {"no reflect objects counts as 0", 0, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    World w;
    w.level = {.reflects = c.objects, .percent = c.threshold, .moves = 3};
    w.StartAndBuild();
    w.Fade(c.objects - c.left);
    EXPECT_EQ(w.game->RemainingPercentage(), c.percent) << c.name;
    EXPECT_EQ(w.game->PassedPercentage(), c.completes) << c.name;
    w.game->HandlePlayerMoveOut();
    // A win keeps the faded objects as they are and moves the saved level from 1 to 2. A miss
    // keeps the state and the saved level, but brings back every object and both counters for the
    // next shot.
    if (c.completes) {
      EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_CompletedLevel) << c.name;
      EXPECT_EQ(w.Saved(), 2) << c.name;
      EXPECT_EQ(w.FadedCount(), c.objects - c.left) << c.name << ": objects were reset";
    } else {
      EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_Playing) << c.name;
      EXPECT_EQ(w.Saved(), 1) << c.name;
      EXPECT_EQ(w.FadedCount(), 0) << c.name;
      EXPECT_EQ(w.game->totalReflectObjectFaded, c.objects) << c.name;
      EXPECT_EQ(w.game->totalReflectObjectFadedTemp, c.objects) << c.name;
    }
  }
}

TEST(IngameManager, AFailedShotWithMovesLeftRaisesNoEventAndReadiesThePlayerAfterTheDelay) {
  World w;
  w.level.readiesPlayer = false;  // so the ball is still out of the screen, as after a shot
  w.StartAndBuild();
  ASSERT_TRUE(w.player->IsOutOfTheScreen());
  w.Fade(2);
  w.game->HandlePlayerMoveOut();
  EXPECT_EQ(w.states.size(), 1u);
  // The objects count as unfaded within the call itself; only the player has to wait for the
  // delay.
  EXPECT_EQ(w.FadedCount(), 0);
  // objectShowUpTime + 0.15 = 0.5 s.
  w.h.StepSeconds(0.48f);
  EXPECT_TRUE(w.player->IsOutOfTheScreen());
  w.h.StepSeconds(0.05f);
  EXPECT_FALSE(w.player->IsOutOfTheScreen());
}

TEST(IngameManager, GameOverIsAnnouncedOnceAndStopsTheMusicEachTime) {
  World w;
  w.StartAndBuild();
  ASSERT_TRUE(w.sound->musicSource.IsPlaying());
  w.audio->ClearRecords();
  w.game->GameOver();
  // The second call raises no second event, since the state is already GameOver, yet it asks for
  // the music to stop again, which gives the two Stop records below.
  w.game->GameOver();
  EXPECT_EQ(w.states,
            (std::vector<IngameState>{IngameState::Ingame_Playing, IngameState::Ingame_GameOver}));
  EXPECT_TRUE(w.Calls("music", AudioCall::Stop).empty());  // a delay of 0 still waits a frame
  w.h.Step();
  EXPECT_EQ(w.Calls("music", AudioCall::Stop).size(), 2u);
  EXPECT_FALSE(w.sound->musicSource.IsPlaying());
  w.h.StepSeconds(0.55f);
  EXPECT_EQ(w.sound->musicSource.Volume(), 0.0f);
}

TEST(IngameManager, ALostLastShotOffersOneReviveOnlyWhileAVideoIsReady) {
  struct Case {
    const char* name;
    bool videoReady;
    IngameState after;
  };
  const Case cases[] = {
      {"no video ready", false, IngameState::Ingame_GameOver},
      {"video ready", true, IngameState::Ingame_Revive},
  };
  for (const Case& c : cases) {
    World w;
    w.StartAndBuild();
    // Set before the loss because HandlePlayerDied picks the next state during the call; no frame
    // passes before the state is checked.
    w.adNetwork->SetPlacementReady("rewardedVideo", c.videoReady);
    w.game->HandlePlayerDied();
    EXPECT_EQ(w.game->IngameState(), c.after) << c.name;
    EXPECT_EQ(w.states.size(), 2u) << c.name;
  }
}

TEST(IngameManager, AReviveRestoresTheFullMovesAndEveryObjectAndASecondLossEndsTheGame) {
  World w;
  w.level = {.reflects = 4, .percent = 0, .moves = 3};
  w.StartAndBuild();
  w.adNetwork->SetPlacementReady("rewardedVideo", true);
  // Shown beforehand so that the loss has a marker to hide.
  w.game->ShowHint();
  ASSERT_TRUE(w.hint->Object().ActiveSelf());

  // Three shots spent, the last one lost with two objects faded.
  w.player->SetNumberOfMoves(0);
  w.Fade(2);
  // The index has moved on by one for each of the two hits. The loss sets it back to 0, so the
  // next shot begins with the first clip.
  ASSERT_EQ(w.game->ReflectSoundIndex(), 2);
  w.game->HandlePlayerDied();
  EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_Revive);
  EXPECT_FALSE(w.hint->Object().ActiveSelf());
  EXPECT_EQ(w.game->ReflectSoundIndex(), 0);
  // The music plays on for a while after the loss: still playing at 0.48 s, paused by 0.53 s.
  w.h.StepSeconds(0.48f);
  EXPECT_TRUE(w.sound->musicSource.IsPlaying());
  w.h.StepSeconds(0.05f);
  EXPECT_TRUE(w.sound->musicSource.IsPaused());

  // The video pays out.
  w.game->SetContinueGame();
  // From here on the attempt counts as revived, which is why the second loss below goes straight
  // to GameOver.
  EXPECT_TRUE(w.game->IsRevived());
  EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_Playing);
  EXPECT_EQ(w.player->PlayerState(), Zendrix::PlayerState::Player_Living);
  EXPECT_FALSE(w.player->IsOutOfTheScreen());  // a revived player may place the ball at once
  EXPECT_EQ(w.player->numberOfMoves, 3);
  EXPECT_EQ(testing_support::ShownMoves(*w.playingView), 3);
  // The moves text slides back in; the level number does not pass again.
  EXPECT_LT(w.playingView->numberOfMovesTxtTrans->AnchoredPosition().y,
            PlayingViewController::kTopHiddenY);
  EXPECT_EQ(w.playingView->levelNumberTxtTrans->AnchoredPosition().y,
            PlayingViewController::kLevelNumberHiddenY);
  EXPECT_EQ(w.FadedCount(), 0);
  EXPECT_EQ(w.game->totalReflectObjectFaded, 4);
  EXPECT_EQ(w.game->totalReflectObjectFadedTemp, 4);
  w.h.StepSeconds(0.55f);
  EXPECT_TRUE(w.sound->musicSource.IsPlaying());
  w.h.StepSeconds(2.0f);
  EXPECT_EQ(w.builds, 1);  // a revive continues the attempt, it does not rebuild

  // The second lost last shot ends the game though a video is still ready.
  w.game->HandlePlayerDied();
  EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_GameOver);
  EXPECT_EQ(w.states,
            (std::vector<IngameState>{IngameState::Ingame_Playing, IngameState::Ingame_Revive,
                                      IngameState::Ingame_Playing, IngameState::Ingame_GameOver}));
}

TEST(IngameManager, CompletingALevelPlaysTheJingleTwiceTakesAScreenshotAndStopsTheMusic) {
  World w;
  w.StartAndBuild();
  w.Fade(8);
  // Drops the sounds of the fades, which are one-shots too and would otherwise stand in front of
  // the jingle.
  w.audio->ClearRecords();
  w.game->HandlePlayerMoveOut();
  EXPECT_EQ(w.player->PlayerState(), Zendrix::PlayerState::Player_CompletedLevel);
  EXPECT_EQ(w.OneShotClips(), (std::vector<std::string>{"completedLevel", "completedLevel"}));
  // The screenshot is taken a frame later, so the count is still 0 inside the call and 1 after one
  // step.
  EXPECT_EQ(w.share->ScreenshotsTaken(), 0);
  w.h.Step();
  EXPECT_EQ(w.share->ScreenshotsTaken(), 1);
  EXPECT_FALSE(w.sound->musicSource.IsPlaying());
  EXPECT_EQ(w.Saved(), 2);
}

// On a full disk neither the stars nor the saved level can be written: no saved_level is told
// for it, each failure is an event of its own and a line on stderr, the file keeps what it held,
// the game goes on.
TEST(IngameManager, ASaveThatFailsIsToldAsSuchAndTheGameGoesOn) {
  World w;
  testing_support::MemoryFiles disk;
  // Replaces the store on the engine with one that writes to the in-memory disk. The checks below
  // therefore look at the file itself and not at Saved().
  platform::Preferences::Install(w.h.engine, platform::Preferences("/data", disk));
  std::vector<int> written;
  std::vector<SaveFailedTrace> failed;
  platform::Subscription onWritten =
      GameTrace::SavedLevelWritten(w.h.engine).Subscribe([&](int v) { written.push_back(v); });
  platform::Subscription onFailed =
      GameTrace::SaveFailed(w.h.engine).Subscribe([&](const SaveFailedTrace& t) {
        failed.push_back(t);
      });
  w.StartAndBuild();
  EXPECT_EQ(written, std::vector<int>{1});
  // Taken once the start has written level 1. A failed save has to leave exactly this text in the
  // file.
  const std::string before = disk.Get("/data/prefs.json").value();

  // Fails write calls alone and lets the other file calls succeed. A save that goes wrong at that
  // point must neither change prefs.json nor leave a second file in the folder, as the check of
  // the names shows.
  disk.failWith = [](std::string_view call) { return call == "write" ? ENOSPC : 0; };
  w.Fade(8);
  testing::internal::CaptureStderr();
  w.game->HandlePlayerMoveOut();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, std::vector<int>{1});
  // The level's stars are written first, and fail alike.
  ASSERT_EQ(failed.size(), 2u);
  EXPECT_EQ(failed[0].key, "ZENDRIX_LEVEL_STARS_1");
  EXPECT_EQ(failed[1].key, kSaved);
  // The value told is the level that could not be stored: level 1 was won, so 2.
  EXPECT_EQ(failed[1].value, 2);
  EXPECT_NE(failed[1].reason.find("No space left on device"), std::string::npos)
      << failed[1].reason;
  EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
  EXPECT_EQ(disk.Get("/data/prefs.json").value(), before);
  EXPECT_EQ(disk.Names("/data"), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(w.game->IngameState(), IngameState::Ingame_CompletedLevel);
  w.h.Step();
  EXPECT_EQ(w.share->ScreenshotsTaken(), 1);
  onWritten.Reset();
  onFailed.Reset();
}

TEST(IngameManager, ReflectClipsCycleWithinAShotAndStartOverWithTheNext) {
  World w;
  // The root has eight reflect clips, one for each note.
  ASSERT_EQ(w.sound->reflects.size(), 8u);
  w.level = {.reflects = 10, .percent = 0, .moves = 3};
  w.StartAndBuild();
  w.audio->ClearRecords();
  w.Fade(9);
  EXPECT_EQ(w.OneShotClips(),
            (std::vector<std::string>{"reflect1", "reflect2", "reflect3", "reflect4", "reflect5",
                                      "reflect6", "reflect7", "reflect8", "reflect1"}));
  EXPECT_EQ(w.game->totalReflectObjectFaded, 1);
  // One object of ten is left, and 10 percent is above the threshold of 0, so the shot fails, the
  // objects come back and the clip index returns to the start.
  w.game->HandlePlayerMoveOut();  // 10 % left: another shot
  w.audio->ClearRecords();
  w.Fade(1);
  EXPECT_EQ(w.OneShotClips(), (std::vector<std::string>{"reflect1"}));
}

TEST(IngameManager, AFailedBuildIsReportedAndLeavesTheSavedLevel) {
  World w;
  (void)w.prefs.store.SetInt(kSaved, 7);
  w.level.fails = true;
  std::vector<LevelBuildOutcome> finished;
  platform::Subscription sub =
      IngameManager::LevelBuildFinished(w.h.engine).Subscribe([&](const LevelBuildOutcome& o) {
        finished.push_back(o);
      });
  testing::internal::CaptureStderr();
  // The message on stderr is written during the build, so the capture has to be open around this
  // call. The check on builds inside it still holds, because Build counts a call before failing
  // it.
  w.StartAndBuild();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("level 7: no level file"), std::string::npos) << err;
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].kind, LevelBuildOutcome::Kind::kFailed);
  EXPECT_EQ(finished[0].level, 7);
  EXPECT_EQ(w.game->LastBuildOutcome()->reason, "no level file");
  EXPECT_EQ(w.Saved(), 7);
}

TEST(IngameManager, ShowHintActivatesTheMarkerAndAReviveHidesIt) {
  World w;
  w.StartAndBuild();
  w.game->ShowHint();
  EXPECT_TRUE(w.hint->Object().ActiveSelf());
  w.h.StepSeconds(1.0f);
  EXPECT_TRUE(w.hint->Object().ActiveSelf());  // stays until a revive or the scene ends
  // Called directly, without a lost shot, to show that the revive step itself hides the marker.
  w.game->Revive();
  EXPECT_FALSE(w.hint->Object().ActiveSelf());
}

}  // namespace

}  // namespace Zendrix

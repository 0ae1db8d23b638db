// The game's tests run under the game's identity, as the game does from main: their notes on
// stderr start with its name, and their data goes where BANTOVELLE_DATA_DIR says (the test's own
// folder, set by CTest). Set before main, so before anything reads it.
#include "game/app/game_app.h"

namespace Zendrix {

namespace {

const bool kIdentitySet = platform::SetAppIdentity(app::GameIdentity()).Ok();

}  // namespace

}  // namespace Zendrix

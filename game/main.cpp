// Start-up: say who the game is, read the command line, then run the game in its window or
// headless.
#include <variant>

#include "game/app/game_app.h"
#include "game/app/launch_options.h"

int main(int argc, char** argv) {
  platform::SetAppIdentity(Zendrix::app::GameIdentity());
  Zendrix::app::ParsedLaunch parsed = Zendrix::app::ParseLaunchOptions(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  return Zendrix::app::RunGame(std::get<Zendrix::app::LaunchOptions>(parsed));
}

// Who the running program is, as the engine layer names it to the person and the system it
// runs on: the name that starts each note it writes on stderr, the organisation and
// application names of its per-user data folder, and the environment variable that names
// another data folder. The engine layer names no program of its own: the program says who it
// is once, first thing in main, and the engine layer reads that from then on.
//
//   int main(int argc, char** argv) {
//     platform::SetAppIdentity({.name = "mygame", .organisation = "Studio",
//                               .application = "MyGame", .dataFolderVariable = "MYGAME_DATA_DIR"});
//     ...
//   }
//   platform::PrintNote("no sound (%s); the game plays silently", why);  // "mygame: no sound ..."
#pragma once

#include <string>

#include "platform/files/result.h"

namespace platform {

/// How the engine layer names the running program. Empty fields name nothing.
struct AppIdentity {
  /// Starts every note on stderr, followed by ": "; empty: notes stand alone.
  std::string name{};
  /// The per-user data folder is the platform's folder for `organisation` and `application`
  /// (on Linux ~/.local/share/<organisation>/<application>); empty application: none.
  std::string organisation{};
  std::string application{};
  /// Environment variable that names another data folder; empty: none is read.
  std::string dataFolderVariable{};
};

/// Fixes the identity of the running program; only before it is first read or set (first thing
/// in main, before any engine or thread starts). Later it fails and nothing changes.
Result<void> SetAppIdentity(AppIdentity identity);

/// The identity the program set, or the empty one when it set none before the first read.
const AppIdentity& RunningApp();

/// Writes one line on stderr: the program's name, ": ", then the printf-style message.
void PrintNote(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform

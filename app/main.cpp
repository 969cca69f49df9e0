/*
 * Runs the game unless parsing the options yields an exit code.
 */
#include "app/game_app.h"

int main(int argc, char** argv) {
  app::GameApp::InstallSignalHandlers();
  app::GameApp game;
  if (auto exitCode = game.ParseCommandLine(argc, argv)) return *exitCode;
  return game.Run();
}

/*
 * Keeps the noted lines in one list behind a mutex, so that worker threads can add to it too.
 * Taking the journal also empties it, so each check sees just the lines noted since the last take.
 */
#include "tests/engine/tasks/journal.h"

#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/engine.h"

namespace tasks_test {
namespace {

std::mutex gMutex;
std::vector<std::string> gLines;
std::thread::id gMainThread = std::this_thread::get_id();

}  // namespace

void SetJournalMainThread() {
  std::lock_guard lock(gMutex);
  gMainThread = std::this_thread::get_id();
}

void Note(const std::string& what) {
  std::lock_guard lock(gMutex);
  std::string line = what;
  // The thread test comes first so that a worker never reaches Engine::Current().
  if (std::this_thread::get_id() != gMainThread) line += " (off the main thread)";
  // Only the main thread may look at the engine.
  else if (engine::Engine* e = engine::Engine::Current(); !e || !e->InFrame())
    line += " (outside a frame)";
  gLines.push_back(std::move(line));
}

std::vector<std::string> TakeJournal() {
  std::lock_guard lock(gMutex);
  return std::exchange(gLines, {});
}

}  // namespace tasks_test

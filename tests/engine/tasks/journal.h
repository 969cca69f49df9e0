// Journal: the lines tests note from frame callbacks and continuations, in order. A line noted
// off the main thread or outside Engine::Step says so, so a test sees where it ran.
#pragma once

#include <string>
#include <vector>

namespace tasks_test {

/// The thread that later notes count as "main".
void SetJournalMainThread();
void Note(const std::string& what);
std::vector<std::string> TakeJournal();

}  // namespace tasks_test

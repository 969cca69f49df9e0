#include "tools/include-check/include_check.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace include_check {

namespace {

namespace fs = std::filesystem;

// The size test comes first so that path[folder.size()] exists, and the '/' test keeps "data" from
// matching "database/x.h". A path equal to the folder gives false.
bool StartsWithFolder(const std::string& path, const std::string& folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// The extension keeps its dot and is compared with case, so X.H is not picked up.
bool IsSource(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// Build trees and hidden folders hold copies and generated files, not the project's sources.
bool Skipped(const fs::path& name) {
  // A prefix match, so build-debug is left out as well as build.
  const std::string s = name.string();
  return s.starts_with(".") || s.starts_with("build");
}

// The path a test mirrors: tests/data/x_test.cpp is checked as data/x_test.cpp.
std::string Subject(const std::string& file) {
  // 6 is the length of "tests/", which the condition has just shown to be there.
  return StartsWithFolder(file, "tests") ? file.substr(6) : file;
}

// Rank of the layer holding `path`, longest folder first; none for folders in no layer.
std::optional<size_t> RankOf(const Rules& rules, const std::string& path) {
  std::optional<size_t> rank;
  // A folder must be longer than best to win. With the layers ui and ui/hud, ui/hud/bar.h gets the
  // rank of ui/hud whichever is listed first.
  size_t best = 0;
  for (size_t i = 0; i < rules.layers.size(); ++i) {
    const std::string& folder = rules.layers[i];
    if (StartsWithFolder(path, folder) && folder.size() > best) {
      rank = i;
      best = folder.size();
    }
  }
  return rank;
}

const Rules::Confined* ConfinedFolderOf(const Rules& rules, const std::string& path) {
  for (const Rules::Confined& c : rules.confined)
    if (StartsWithFolder(path, c.folder)) return &c;
  return nullptr;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    words.push_back(w);
  return words;
}

// The name is the text between the delimiters, not yet resolved or normalised; lines count from 1.
struct Include {
  int line;
  bool system;
  std::string name;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  // Anchored at the line start, so an include behind // does not match. Group 1 is the opening
  // delimiter, which tells system from quoted includes. The preprocessor is not run, so includes
  // in every #if branch count.
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  for (int n = 1; std::getline(in, text); ++n)
    if (std::regex_search(text, m, directive)) found.push_back({n, m[1] == "<", m[2].str()});
  return found;
}

// A quoted include is relative to the including file when such a file exists there, else to
// the root (the one include root of the project).
std::string Resolve(const fs::path& root, const std::string& file, const std::string& name) {
  // For ui/hud/bar.cpp including "../x.h" this is ui/hud/../x.h, which normalises to ui/x.h.
  // Without normalising, the prefix tests would take it for a file of ui/hud.
  const fs::path beside = fs::path(file).parent_path() / name;
  // With an error_code a failed lookup counts as absent instead of throwing.
  std::error_code ec;
  if (fs::exists(root / beside, ec)) return beside.lexically_normal().generic_string();
  return fs::path(name).lexically_normal().generic_string();
}

// Include edges between folders: for each (from, to), the first include that makes it and how
// many includes make it.
struct FolderEdge {
  Violation first;
  int includes = 0;
};
using FolderEdges = std::map<std::pair<std::string, std::string>, FolderEdge>;

// A folder and one inside it count as one unit, so includes between data and data/content make no
// edge.
bool Nested(const std::string& a, const std::string& b) {
  return a == b || StartsWithFolder(a, b) || StartsWithFolder(b, a);
}

// The folder just below the layer's that holds `path` (data/content for
// data/content/links/x.h); the layer's own folder for a file directly in it.
std::string ModuleFolder(const std::string& path, const std::string& layer) {
  // Needs a path inside the layer, because the + 1 steps over the '/' behind it. With layer data,
  // data/x.h leaves x.h, finds no slash and gives data.
  const std::string rest = path.substr(layer.size() + 1);
  const size_t slash = rest.find('/');
  return slash == std::string::npos ? layer : layer + "/" + rest.substr(0, slash);
}

void CheckFile(const fs::path& root, const std::string& file, const Rules& rules,
               std::vector<Violation>& out, FolderEdges& edges) {
  const std::string subject = Subject(file);
  const std::optional<size_t> rank = RankOf(rules, subject);
  for (const Include& inc : IncludesOf(root / file)) {
    auto fail = [&](std::string reason) {
      out.push_back({file, inc.line, inc.name, inc.system, std::move(reason)});
    };
    if (inc.system) {
      for (const Rules::Reserved& r : rules.reserved) {
        if (!inc.name.starts_with(r.prefix)) continue;
        const bool allowed = std::any_of(r.folders.begin(), r.folders.end(),
                                         [&](auto& f) { return StartsWithFolder(subject, f); });
        if (!allowed) fail("only " + r.folders.front() + " may include <" + r.prefix + "...>");
      }
      continue;
    }
    const std::string target = Resolve(root, file, inc.name);
    if (StartsWithFolder(target, "tests") && !StartsWithFolder(file, "tests")) {
      fail("only tests include tests/");
      continue;
    }
    if (const auto* c = ConfinedFolderOf(rules, target); c && !StartsWithFolder(file, c->folder)) {
      const bool allowed = std::any_of(c->includers.begin(), c->includers.end(),
                                       [&](auto& f) { return StartsWithFolder(file, f); });
      if (!allowed) {
        std::string names;
        for (const std::string& f : c->includers)
          names += (names.empty() ? "" : ", ") + f + "/";
        fail("only " + names + " may include " + c->folder + "/");
        continue;
      }
    }
    if (IsPrivateHeader(target)) {
      const std::string module = ModuleOf(target);
      if (!StartsWithFolder(subject, module)) {
        fail("private header of " + module + ", included from outside it");
        continue;
      }
    }
    const std::optional<size_t> targetRank = RankOf(rules, target);
    if (rank && targetRank && *targetRank > *rank) {
      fail("layer " + rules.layers[*rank] + " includes the higher layer " +
           rules.layers[*targetRank]);
      continue;
    }
    // Folders of one layer may use each other in one direction only; tests use everything.
    if (!rank || !targetRank || *rank != *targetRank || StartsWithFolder(file, "tests")) continue;
    const std::string from = ModuleFolder(file, rules.layers[*rank]);
    const std::string to = ModuleFolder(target, rules.layers[*rank]);
    if (!Nested(from, to)) {
      FolderEdge& edge =
          edges.try_emplace({from, to}, FolderEdge{{file, inc.line, inc.name, false, {}}, 0})
              .first->second;
      ++edge.includes;
    }
  }
}

// The strongly connected sets of more than one folder (Tarjan).
std::vector<std::set<std::string>> CycleSets(const FolderEdges& edges) {
  std::map<std::string, std::vector<std::string>> next;
  for (const auto& [edge, info] : edges)
    next[edge.first].push_back(edge.second);
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::set<std::string>> sets;
  int counter = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& at) {
    index[at] = low[at] = counter++;
    stack.push_back(at);
    onStack.insert(at);
    for (const std::string& to : next[at]) {
      if (!index.contains(to)) {
        visit(to);
        low[at] = std::min(low[at], low[to]);
      } else if (onStack.contains(to)) {
        low[at] = std::min(low[at], index[to]);
      }
    }
    if (low[at] != index[at]) return;
    std::set<std::string> members;
    std::string member;
    do {
      member = stack.back();
      stack.pop_back();
      onStack.erase(member);
      members.insert(member);
    } while (member != at);
    if (members.size() > 1) sets.push_back(std::move(members));
  };
  for (const auto& [from, tos] : next)
    if (!index.contains(from)) visit(from);
  return sets;
}

// The folders from `from` to `to` along edges inside `members` (both ends included).
std::vector<std::string> PathWithin(const FolderEdges& edges, const std::set<std::string>& members,
                                    const std::string& from, const std::string& to) {
  std::map<std::string, std::string> cameFrom{{from, from}};
  std::vector<std::string> frontier{from};
  while (!frontier.empty() && !cameFrom.contains(to)) {
    std::vector<std::string> further;
    for (const std::string& at : frontier)
      for (const auto& [edge, info] : edges)
        if (edge.first == at && members.contains(edge.second) &&
            cameFrom.try_emplace(edge.second, at).second)
          further.push_back(edge.second);
    frontier = std::move(further);
  }
  std::vector<std::string> path{to};
  while (path.back() != from)
    path.push_back(cameFrom.at(path.back()));
  std::reverse(path.begin(), path.end());
  return path;
}

// Each cycle of folders is reported at the include that closes it: within the cycle, the folder
// edge made by the fewest includes (a layer's folders use each other in one direction many
// times, and the stray include goes against it); ties go to the edge met first. Its edge is then
// set aside and the rest checked again, so that every independent cycle is reported.
void FindCycles(FolderEdges edges, std::vector<Violation>& out) {
  for (;;) {
    const std::vector<std::set<std::string>> sets = CycleSets(edges);
    if (sets.empty()) return;
    for (const std::set<std::string>& members : sets) {
      auto closing = edges.end();
      for (auto it = edges.begin(); it != edges.end(); ++it) {
        if (!members.contains(it->first.first) || !members.contains(it->first.second)) continue;
        const auto key = [](const auto& e) {
          return std::make_tuple(e->second.includes, e->second.first.file, e->second.first.line);
        };
        if (closing == edges.end() || key(it) < key(closing)) closing = it;
      }
      const auto& [from, to] = closing->first;
      std::string cycle = from;
      for (const std::string& folder : PathWithin(edges, members, to, from))
        cycle += " -> " + folder;
      Violation v = closing->second.first;
      v.reason = "closes the include cycle " + cycle;
      out.push_back(std::move(v));
      edges.erase(closing);
    }
  }
}

}  // namespace

std::optional<Rules> ParseRules(const std::string& text, std::string& error) {
  Rules rules;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "layer" && words.size() == 2) {
      rules.layers.push_back(words[1]);
    } else if (words[0] == "reserve" && words.size() >= 3) {
      rules.reserved.push_back({words[1], {words.begin() + 2, words.end()}});
    } else if (words[0] == "confine" && words.size() >= 3) {
      rules.confined.push_back({words[1], {words.begin() + 2, words.end()}});
    } else {
      error = "line " + std::to_string(n) + ": expected \"layer <folder>\", " +
              "\"reserve <prefix> <folder>...\" or \"confine <folder> <includer>...\", got \"" +
              line + "\"";
      return std::nullopt;
    }
  }
  if (rules.layers.empty()) {
    error = "no layer given";
    return std::nullopt;
  }
  return rules;
}

bool IsPrivateHeader(const std::string& path) {
  return path.ends_with("_private.h") || path.starts_with("internal/") ||
         path.find("/internal/") != std::string::npos;
}

// The first "/internal/" decides, so ui/internal/a/x.h belongs to ui. A header private by its name
// alone falls through to its own folder: data/x_private.h belongs to data.
std::string ModuleOf(const std::string& privateHeader) {
  if (const size_t at = privateHeader.find("/internal/"); at != std::string::npos)
    return privateHeader.substr(0, at);
  return fs::path(privateHeader).parent_path().generic_string();
}

std::vector<Violation> Check(const fs::path& root, const Rules& rules) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && Skipped(it->path().filename())) {
      // Without this, continue would pass over the folder's own entry but the walk would still
      // enter it.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path()))
      files.push_back(fs::relative(it->path(), root).generic_string());
  }
  std::sort(files.begin(), files.end());
  std::vector<Violation> violations;
  FolderEdges edges;
  for (const std::string& file : files)
    CheckFile(root, file, rules, violations, edges);
  FindCycles(edges, violations);
  return violations;
}

// Puts back the delimiters that IncludesOf took off, as in data/a.cpp:3: #include <GL/gl.h>:
// followed by the reason.
std::string Describe(const Violation& v) {
  const std::string quoted = v.system ? "<" + v.include + ">" : "\"" + v.include + "\"";
  return v.file + ":" + std::to_string(v.line) + ": #include " + quoted + ": " + v.reason;
}

}  // namespace include_check

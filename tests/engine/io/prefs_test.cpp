#include "engine/io/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/io/file_write_seam.h"
#include "engine/tasks/worker_pool.h"
#include "tests/support/file_text.h"
#include "tests/support/gated_pool.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::Prefs;
using testing_support::LogCapture;

// Creates the parent directories first, because an ofstream does not. The stream is a temporary,
// so it is flushed and closed when the statement ends and the bytes are on disk before a Prefs
// loads them.
void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The order of directory_iterator is unspecified; sorting makes the result comparable with a fixed
// list.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Comparing bits is stricter than ==, which treats -0.0f and 0.0f as equal and NaN as unequal to
// itself.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

class PrefsTest : public ::testing::Test {
 protected:
  // The seam is static state shared by the whole process, so an armed failure that no write used
  // up would otherwise hit a later test.
  void TearDown() override { engine::FileWriteSeam::Reset(); }

  // Must stay above data, whose initializer reads it.
  testing_support::TempDir temp;
  // Not created yet: the first save creates it.
  fs::path data = temp / "Company" / "Game";
  LogCapture log{LogLevel::Exception};
};

TEST_F(PrefsTest, EveryTypeRoundTripsThroughTheFileExactly) {
  const std::vector<int32_t> ints = {0, -1, 42, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
  // Values that a text format easily loses: the sign of zero, the smallest denormal, both ends of
  // the range, and infinities and NaN, for which JSON has no number.
  const std::vector<float> floats = {0.1f,
                                     -0.0f,
                                     1.0f / 3.0f,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  // The last string passes its length, 3 + 1 + 6 = 10, because the constructor without one would
  // stop at the NUL and keep just "nul".
  const std::vector<std::string> strings = {"", "plain", "quote \" backslash \\ newline \n tab \t",
                                            "\xc3\xbc \xe5\xa1\x94",
                                            std::string("nul\0inside", 10)};
  {
    Prefs prefs(data);
    for (size_t i = 0; i < ints.size(); ++i)
      prefs.SetInt("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
      prefs.SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i)
      prefs.SetString("s" + std::to_string(i), strings[i]);
    EXPECT_TRUE(prefs.Dirty());
    const engine::FileResult saved = prefs.Save();
    ASSERT_TRUE(saved.Ok()) << saved.message;
    EXPECT_FALSE(prefs.Dirty());
  }

  Prefs reloaded(data);
  // The defaults 7, 7.0f and "default" are not among the stored values, so a lost key can't pass
  // for a loaded one.
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(reloaded.GetInt("i" + std::to_string(i), 7), ints[i]) << i;
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(Bits(reloaded.GetFloat("f" + std::to_string(i), 7.0f)), Bits(floats[i])) << i;
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(reloaded.GetString("s" + std::to_string(i), "default"), strings[i]) << i;
  // Loading fills the values without counting as a change.
  EXPECT_FALSE(reloaded.Dirty());

  // Each value keeps its JSON type, so other tools read the file right too.
  const auto doc = nlohmann::json::parse(testing_support::ReadFileText(data / "prefs.json"));
  EXPECT_TRUE(doc["ints"]["i4"].is_number_integer());
  EXPECT_TRUE(doc["floats"]["f0"].is_number_float());
  // f6 is positive infinity, which is stored as a string since JSON has no literal for it.
  EXPECT_EQ(doc["floats"]["f6"], "Infinity");
  EXPECT_TRUE(doc["strings"]["s1"].is_string());

  struct stat info {};
  ASSERT_EQ(::stat(data.c_str(), &info), 0);
  // The mask drops the file type bits. The directory made by the first save is open to its owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefsTest, GettingAsAnotherTypeReturnsTheDefault) {
  struct Case {
    const char* name;
    void (*set)(Prefs&);
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // No conversion takes place between types: the int 5 does not read as 5.0f, nor the string "5"
  // as 5. The defaults -1, -1.5f and "none" differ from the values set, so they are recognizable
  // in the results.
  const Case cases[] = {
      {"int", [](Prefs& p) { p.SetInt("k", 5); }, 5, -1.5f, "none"},
      {"float", [](Prefs& p) { p.SetFloat("k", 5.0f); }, -1, 5.0f, "none"},
      {"string", [](Prefs& p) { p.SetString("k", "5"); }, -1, -1.5f, "5"},
      {"absent", [](Prefs&) {}, -1, -1.5f, "none"},
      // The last type set wins; the old value is gone.
      {"int then string",
       [](Prefs& p) {
         p.SetInt("k", 5);
         p.SetString("k", "s");
       },
       -1, -1.5f, "s"},
      {"string then float",
       [](Prefs& p) {
         p.SetString("k", "s");
         p.SetFloat("k", 2.0f);
       },
       -1, 2.0f, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses the key "k", so each gets its own directory to keep an earlier file out.
    testing_support::TempDir dir;
    {
      Prefs prefs(dir.Path());
      c.set(prefs);
      ASSERT_TRUE(prefs.Save().Ok());
    }
    // Reading through a reload shows that the file, too, holds the key under its last type alone.
    Prefs reloaded(dir.Path());
    EXPECT_EQ(reloaded.GetInt("k", -1), c.asInt);
    EXPECT_EQ(reloaded.GetFloat("k", -1.5f), c.asFloat);
    EXPECT_EQ(reloaded.GetString("k", "none"), c.asString);
  }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllPersist) {
  Prefs prefs(data);
  prefs.SetInt("a", 1);
  prefs.SetFloat("b", 2.0f);
  prefs.SetString("c", "3");
  ASSERT_TRUE(prefs.Save().Ok());

  // Deleting a key that is absent changes nothing, so no save becomes pending.
  prefs.DeleteKey("missing");
  EXPECT_FALSE(prefs.Dirty());
  prefs.DeleteKey("b");
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_FALSE(prefs.HasKey("b"));
  ASSERT_TRUE(prefs.Save().Ok());
  {
    Prefs reloaded(data);
    EXPECT_TRUE(reloaded.HasKey("a"));
    EXPECT_FALSE(reloaded.HasKey("b"));
    EXPECT_EQ(reloaded.GetString("c"), "3");
  }

  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("c"));
  ASSERT_TRUE(prefs.Save().Ok());
  Prefs reloaded(data);
  EXPECT_FALSE(reloaded.HasKey("a"));
  EXPECT_FALSE(reloaded.HasKey("c"));
}

TEST_F(PrefsTest, SaveIfDueWritesOnceChangesAreASecondOld) {
  const fs::path file = data / "prefs.json";
  Prefs prefs(data);
  // With nothing changed this call must not start the delay. SetInt takes no time, so the clock
  // starts at the first SaveIfDue that finds a change, here the next one at 100.0, and the save is
  // due at 101.0.
  prefs.SaveIfDue(100.0);
  prefs.SetInt("a", 1);
  prefs.SaveIfDue(100.0);
  prefs.SetInt("a", 2);  // a later change does not postpone the save
  prefs.SaveIfDue(100.5);
  prefs.SaveIfDue(100.999);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(prefs.Dirty());

  // Exactly one second is enough: 101.0 - 100.0 = 1.0, while 100.999 was still too early.
  prefs.SaveIfDue(101.0);
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_EQ(Prefs(data).GetInt("a"), 2);

  // Clean prefs are not written again, and setting the same value is no change.
  fs::remove(file);
  // With the file removed, any further write would show by bringing it back.
  prefs.SetInt("a", 2);
  prefs.SaveIfDue(200.0);
  prefs.SaveIfDue(300.0);
  EXPECT_FALSE(fs::exists(file));

  // The second after a save starts with the next change, not with the last save.
  prefs.SetInt("a", 3);
  // Starts a new delay at 400.0. Counted from the save at 101.0, this call would already have
  // written.
  prefs.SaveIfDue(400.0);
  prefs.SaveIfDue(400.9);
  EXPECT_FALSE(fs::exists(file));
  prefs.SaveIfDue(401.0);
  EXPECT_EQ(Prefs(data).GetInt("a"), 3);
}

TEST_F(PrefsTest, AFailedSaveIsLoggedStaysDirtyAndIsRetriedLater) {
  Prefs prefs(data);
  prefs.SetInt("a", 1);
  ASSERT_TRUE(prefs.Save().Ok());
  prefs.SetInt("a", 2);

  // Armed after the first good save, so the file holds 1 when the write of 2 fails. The reload
  // below still finds 1: a failed write leaves the old file whole.
  engine::FileWriteSeam::FailNext(engine::FileWriteStep::Write, ENOSPC);
  EXPECT_EQ(prefs.Save().kind, engine::FileErrorKind::NoSpace);
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "Prefs: save failed (NoSpace): write "));
  EXPECT_EQ(Prefs(data).GetInt("a"), 1);

  // Retries back off: due after 1 s, then 2 s after that failure.
  prefs.SaveIfDue(10.0);
  engine::FileWriteSeam::FailNext(engine::FileWriteStep::Write, ENOSPC);
  // The delay that began at 10.0 ends here and the attempt uses up the injected failure. The next
  // one is due at 11.0 + 2 = 13.0, so 12.9 makes no attempt and the error count stays at 2.
  prefs.SaveIfDue(11.0);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  prefs.SaveIfDue(12.9);
  EXPECT_TRUE(prefs.Dirty());
  prefs.SaveIfDue(13.0);
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_EQ(Prefs(data).GetInt("a"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST_F(PrefsTest, BackgroundSavesLeaveTheFrameAndNeverLandAnOlderText) {
  const fs::path file = data / "prefs.json";
  testing_support::GatedPool worker;
  Prefs prefs(data);
  prefs.WriteInBackground(worker.pool);
  prefs.SetInt("a", 1);
  prefs.SaveIfDue(10.0);
  prefs.SaveIfDue(11.0);  // handed to the worker, which is busy
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_FALSE(fs::exists(file));

  // Pausing writes the newer text at once; the older one, written later, must not replace it.
  prefs.SetInt("a", 2);
  ASSERT_TRUE(prefs.Save().Ok());
  EXPECT_EQ(Prefs(data).GetInt("a"), 2);
  worker.Open();
  EXPECT_EQ(Prefs(data).GetInt("a"), 2);
  prefs.SaveIfDue(12.0);
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PrefsTest, AFailedBackgroundSaveIsLoggedOnTheMainThreadAndRetried) {
  engine::WorkerPool pool(1);
  Prefs prefs(data);
  prefs.WriteInBackground(pool);
  prefs.SetInt("a", 1);
  prefs.SaveIfDue(10.0);
  engine::FileWriteSeam::FailNext(engine::FileWriteStep::Write, ENOSPC);
  prefs.SaveIfDue(11.0);
  // Ensures the failure has happened, so the zero errors below mean that it is not yet reported,
  // not that it is still to come.
  pool.WaitIdle();
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // seen at the next frame
  // This call collects the failure, marks the prefs dirty again and logs it. The retry is due at
  // 11.5 + 2 = 13.5.
  prefs.SaveIfDue(11.5);
  EXPECT_TRUE(prefs.Dirty());
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "Prefs: save failed (NoSpace): write "));

  // The retry waits twice the delay, counted from the frame that saw the failure.
  prefs.SaveIfDue(13.4);
  // Waits so that a write started too early would be on disk and caught by the next check.
  pool.WaitIdle();
  EXPECT_FALSE(fs::exists(data / "prefs.json"));
  prefs.SaveIfDue(13.5);
  pool.WaitIdle();
  prefs.SaveIfDue(13.6);
  EXPECT_FALSE(prefs.Dirty());
  EXPECT_EQ(Prefs(data).GetInt("a"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(PrefsTest, AnUnreadableFileIsSetAsideLoggedAndReplaced) {
  // In order: cut off, not an object, empty, a section of the wrong type, invalid UTF-8, and a
  // valid object with text after it.
  const std::string contents[] = {"{\"ints\": {\"a\": 1", "[1, 2]",     "",
                                  "{\"ints\": [1]}",      "\xff\xfe{}", "{\"ints\":{}} x"};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    testing_support::TempDir dir;
    Put(dir / "prefs.json", content);
    log.Clear();

    Prefs prefs(dir.Path());

    EXPECT_FALSE(prefs.HasKey("a"));
    const std::vector<std::string> names = Names(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 matches at the start alone, so this is a prefix test.
    EXPECT_EQ(names[0].rfind("prefs.json.unreadable-", 0), 0u) << names[0];
    EXPECT_EQ(testing_support::ReadFileText(dir / names[0]), content);
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string line = log.Texts(LogLevel::Error)[0];
    EXPECT_NE(line.find((dir / "prefs.json").string()), std::string::npos) << line;
    EXPECT_NE(line.find("kept as " + (dir / names[0]).string()), std::string::npos) << line;

    prefs.SetInt("a", 1);
    // Saving creates a new prefs.json; the file set aside keeps its bytes, as the last check
    // shows.
    ASSERT_TRUE(prefs.Save().Ok());
    EXPECT_EQ(Prefs(dir.Path()).GetInt("a"), 1);
    EXPECT_EQ(testing_support::ReadFileText(dir / names[0]), content);
  }
}

TEST_F(PrefsTest, BadValuesAreSkippedWithAWarningAndTheRestLoads) {
  Put(data / "prefs.json", R"({
    "ints": {"ok": 3, "big": 5000000000, "frac": 1.5, "text": "x"},
    "floats": {"f": 2.5, "huge": 1e300, "ok": 1, "word": "Inf"},
    "strings": {"s": "v", "n": 7}
  })");

  Prefs prefs(data);

  EXPECT_EQ(prefs.GetInt("ok"), 3);
  EXPECT_EQ(prefs.GetFloat("f"), 2.5f);
  EXPECT_EQ(prefs.GetString("s"), "v");
  // 5000000000 exceeds the int32_t maximum of 2147483647, 1e300 exceeds the float maximum of about
  // 3.4e38, and "Inf" is not the accepted spelling "Infinity".
  for (const char* key : {"big", "frac", "text", "huge", "word", "n"})
    EXPECT_FALSE(prefs.HasKey(key)) << key;
  // Three from "ints", three from "floats" and one from "strings". The float "ok" is missing from
  // the loop above because HasKey finds the int of that name; its warning is checked by text
  // instead.
  EXPECT_EQ(log.Count(LogLevel::Warning), 7u);
  EXPECT_TRUE(log.HasPart(LogLevel::Warning, "\"ok\" in \"floats\""));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

TEST_F(PrefsTest, StartupRemovesTemporariesOfDeadWriters) {
  Put(data / "prefs.json.tmp-1-0", "{}");
  Put(data / "prefs.json", R"({"ints": {"a": 4}})");
  Prefs prefs(data);
  EXPECT_EQ(prefs.GetInt("a"), 4);
  // The leftover is gone and the real file was loaded and kept, all without a log line.
  EXPECT_EQ(Names(data), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

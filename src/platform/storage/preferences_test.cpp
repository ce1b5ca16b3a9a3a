/*
 * Exercises the preference store in memory and against real files in a temporary directory. Most
 * tests write through one object, let it go out of scope so that its destructor saves, and then
 * read the file with a new object, as a restart would. Others put damaged or unusual text in place
 * first, or block the temporary file, and check the values, the log and the files left behind. The
 * inner braces therefore matter: they decide when pending changes reach the disk.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates the parent directories, since the fixture starts without them. The unnamed stream closes
// at the end of its statement, so the text is in the file when this returns.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Gives each test a directory named after it, so tests do not meet each other's files. It is
// removed before the test as well as after, in case an interrupted run left one behind. Nothing is
// created here, so FilePreferences must make the directories itself.
struct PreferencesTest : ::testing::Test {
  fs::path dir;
  fs::path file;
  PreferencesTest() {
    dir = fs::temp_directory_path() /
          (std::string("tess-prefs-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    file = dir / "tessarine" / "preferences.json";
  }
  ~PreferencesTest() override { fs::remove_all(dir); }
  fs::path withSuffix(const char* suffix) const {
    fs::path p = file;
    p += suffix;
    return p;
  }
  fs::path withTmp() const { return withSuffix(".tmp"); }
};

TEST(MemoryPreferences, TypedValuesDefaultsAndDeletion) {
  MemoryPreferences p;
  EXPECT_FALSE(p.hasKey("language"));
  EXPECT_EQ(p.getString("language", "hy"), "hy");
  p.setString("language", "en");
  p.setInt("soundMuted", 1);
  p.setFloat("volume", 0.25f);
  EXPECT_EQ(p.getString("language"), "en");
  EXPECT_EQ(p.getInt("soundMuted"), 1);
  EXPECT_FLOAT_EQ(p.getFloat("volume"), 0.25f);
  // Read as another type: the default, as stored values keep their type.
  EXPECT_EQ(p.getInt("language", -1), -1);
  // The stored int 1 is not converted to 1.0; the fallback 9 comes back.
  EXPECT_FLOAT_EQ(p.getFloat("soundMuted", 9.f), 9.f);
  EXPECT_EQ(p.getString("volume", "none"), "none");
  p.setInt("language", 2);  // a set replaces the type too
  EXPECT_EQ(p.getInt("language"), 2);
  p.deleteKey("language");
  // Deleting a key that does not exist must be harmless.
  p.deleteKey("absent");
  EXPECT_FALSE(p.hasKey("language"));
  p.deleteAll();
  EXPECT_EQ(p.size(), 0u);
  EXPECT_TRUE(p.save());
}

TEST_F(PreferencesTest, ValuesSurviveARestartWithTheirTypes) {
  {
    FilePreferences p(file);
    p.setString("server-environment-name", "Тест \"2\"");
    p.setInt("authType", 3);
    p.setInt("negative", -42);
    p.setFloat("musicVolume", 0.1f);
    // A whole number is the hard case for keeping types: it must be written as 2.0, since a plain
    // 2 would load as an int.
    p.setFloat("whole", 2.f);
    ASSERT_TRUE(p.save());
    p.setInt("pending", 7);  // saved by the destructor
  }
  FilePreferences again(file);
  EXPECT_EQ(again.getString("server-environment-name"), "Тест \"2\"");
  EXPECT_EQ(again.getInt("authType"), 3);
  EXPECT_EQ(again.getInt("negative"), -42);
  EXPECT_FLOAT_EQ(again.getFloat("musicVolume"), 0.1f);
  EXPECT_FLOAT_EQ(again.getFloat("whole"), 2.f);
  EXPECT_EQ(again.getInt("whole", -1), -1);  // a float stays a float
  EXPECT_EQ(again.getInt("pending"), 7);
  EXPECT_FALSE(fs::exists(withTmp()));
  // The file holds the guest's identity token: no one but the user may read it.
  const auto perms = fs::status(file).permissions();
  // Masks out the owner's bits, so any right left for the group or others fails the check.
  EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(PreferencesTest, DeleteAllEmptiesTheFile) {
  {
    // No explicit save here: the destructor writes the file that the next block empties.
    FilePreferences p(file);
    p.setInt("firstRun", 0);
  }
  {
    FilePreferences p(file);
    p.deleteAll();
    EXPECT_TRUE(p.save());
  }
  FilePreferences again(file);
  EXPECT_EQ(again.size(), 0u);
}

TEST_F(PreferencesTest, FailedWriteLeavesTheOldFileIntact) {
  {
    FilePreferences p(file);
    p.setString("language", "hy");
  }
  // Taken after the first object has saved, as the reference for the unchanged file.
  const std::string before = readFile(file);
  ScopedLogCapture log;
  {
    FilePreferences p(file);
    p.setString("language", "ru");
    // A directory under the temporary file's name makes opening it for writing fail, whatever
    // rights the user has.
    fs::create_directories(withTmp());  // the temporary file cannot be created
    EXPECT_FALSE(p.save());
    EXPECT_TRUE(log.contains("unchanged"));
    fs::remove_all(withTmp());
    // Compared before the second save, while the new value exists only in memory.
    EXPECT_EQ(readFile(file), before);
    EXPECT_TRUE(p.save());  // the change was kept in memory and goes out on the next save
  }
  EXPECT_EQ(FilePreferences(file).getString("language"), "ru");
}

TEST_F(PreferencesTest, WriteInterruptedBeforeTheRenameIsIgnoredOnLoad) {
  {
    FilePreferences p(file);
    p.setInt("everGuest", 1);
  }
  // Loading looks only at the real file, so the value 0 in this leftover must not show up. The
  // save further down has to replace the leftover without trouble.
  writeFile(withTmp(), R"({"everGuest": 0, "half-writ)");  // a crash mid-write
  FilePreferences p(file);
  EXPECT_EQ(p.getInt("everGuest"), 1);
  p.setInt("everGuest", 2);
  EXPECT_TRUE(p.save());
  EXPECT_EQ(FilePreferences(file).getInt("everGuest"), 2);
}

TEST_F(PreferencesTest, CorruptFileGivesDefaultsAndIsKeptAside) {
  struct Case {
    const char* name;
    const char* text;
  };
  // The cases take different paths through load(): the truncated and binary texts fail to parse,
  // the array is valid JSON but no object, and the empty file already fails while being read.
  for (Case c : {Case{"truncated", R"({"language": "en", "sound)"}, Case{"binary", "\x01\x02\xff\xfe"},
                 Case{"array", "[1, 2, 3]"}, Case{"empty", ""}}) {
    // Clears the previous case's files, so that its .corrupt copy cannot satisfy the checks of
    // this one.
    fs::remove_all(dir);
    writeFile(file, c.text);
    ScopedLogCapture log;
    {
      FilePreferences p(file);
      EXPECT_EQ(p.size(), 0u) << c.name;
      EXPECT_TRUE(log.contains(".corrupt")) << c.name;
      // Once the damaged file has been moved aside, saving must work again under the original
      // name.
      p.setString("language", "en");
      EXPECT_TRUE(p.save()) << c.name;
    }
    EXPECT_EQ(readFile(withSuffix(".corrupt")), c.text) << c.name;
    EXPECT_EQ(FilePreferences(file).getString("language"), "en") << c.name;
  }
}

TEST_F(PreferencesTest, UnsupportedMembersAreSkippedAndTheRestLoads) {
  // Only the string and the small integer fit the store. 99999999999 is a valid JSON integer but
  // exceeds the int maximum of 2147483647.
  writeFile(file, R"({"language":"en","flags":[1],"nested":{"a":1},"on":true,"nothing":null,"big":99999999999,"n":5})");
  ScopedLogCapture log;
  FilePreferences p(file);
  EXPECT_EQ(p.getString("language"), "en");
  EXPECT_EQ(p.getInt("n"), 5);
  EXPECT_FALSE(p.hasKey("flags"));
  EXPECT_FALSE(p.hasKey("on"));
  EXPECT_FALSE(p.hasKey("big"));
  EXPECT_TRUE(log.contains("'flags'"));
  EXPECT_TRUE(log.contains("out of range"));
  // Members that are skipped do not make the file damaged, so it stays where it is.
  EXPECT_FALSE(fs::exists(withSuffix(".corrupt")));
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  {
    FilePreferences p(file);
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the c would become part of the escape.
    p.setString("name", "ab\xFF\xFE" "c");
    p.setString("bad\xC0key", "v");
    p.setString("fine", "Բարև");
    EXPECT_TRUE(p.save());
    p.setString("late", "\xC3");  // written by the destructor, which once ended the process here
  }
  FilePreferences again(file);
  // Each invalid byte gets its own replacement character, so two bad bytes give two.
  EXPECT_EQ(again.getString("name"), "ab" + replacement + replacement + "c");
  EXPECT_EQ(again.getString("bad" + replacement + "key"), "v");
  EXPECT_EQ(again.getString("fine"), "Բարև");
  // The first byte of a sequence whose continuation is absent is replaced as well.
  EXPECT_EQ(again.getString("late"), replacement);
}

TEST_F(PreferencesTest, FloatsWithoutAJsonFormAreRefusedWhenSetAndOutOfRangeOnesIgnoredWhenRead) {
  {
    FilePreferences p(file);
    p.setFloat("volume", 0.5f);
    p.setFloat("largest", std::numeric_limits<float>::max());
    p.setFloat("smallest", std::numeric_limits<float>::lowest());
    ScopedLogCapture log;
    for (float refused : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
      // Empties the captured log, so each refused value has to produce its own message.
      log.sink().clear();
      p.setFloat("volume", refused);
      EXPECT_FLOAT_EQ(p.getFloat("volume"), 0.5f) << refused;
      EXPECT_TRUE(log.contains("'volume' refused")) << refused;
      // Repeated with a key that was never stored: a refusal must not create it.
      p.setFloat("absent", refused);
      EXPECT_FALSE(p.hasKey("absent")) << refused;
    }
  }
  {
    FilePreferences again(file);
    EXPECT_FLOAT_EQ(again.getFloat("volume"), 0.5f);
    // Exact comparison: the limits themselves are allowed and must return from the file without
    // rounding or rejection.
    EXPECT_EQ(again.getFloat("largest"), std::numeric_limits<float>::max());
    EXPECT_EQ(again.getFloat("smallest"), std::numeric_limits<float>::lowest());
  }
  // A hand-edited number beyond a float is skipped like an int out of range.
  writeFile(file, R"({"huge": 1e300, "tiny": -1e300, "n": 2.5})");
  ScopedLogCapture log;
  FilePreferences edited(file);
  // 1e300 fits a double but lies far beyond the float maximum of about 3.4e38.
  EXPECT_FALSE(edited.hasKey("huge"));
  EXPECT_FALSE(edited.hasKey("tiny"));
  EXPECT_FLOAT_EQ(edited.getFloat("n"), 2.5f);
  EXPECT_TRUE(log.contains("'huge'"));
}

TEST_F(PreferencesTest, SavingWritesOnlyWhenAValueChanged) {
  FilePreferences p(file);
  p.setString("language", "English");
  p.setInt("soundMuted", 0);
  p.setFloat("volume", 0.25f);
  ASSERT_TRUE(p.save());
  // With the file gone, its reappearance would reveal any write, even one with identical content.
  fs::remove(file);
  // What a frame loop that stores its settings every frame does: the same values again.
  for (int frame = 0; frame < 3; ++frame) {
    p.setString("language", "English");
    p.setInt("soundMuted", 0);
    p.setFloat("volume", 0.25f);
    p.deleteKey("absent");
    EXPECT_TRUE(p.save());
  }
  EXPECT_FALSE(fs::exists(file)) << "an unchanged value was written";
  // One real change is enough to bring the whole file back.
  p.setInt("soundMuted", 1);
  EXPECT_TRUE(p.save());
  EXPECT_EQ(FilePreferences(file).getInt("soundMuted"), 1);
}

TEST_F(PreferencesTest, DefaultFileFollowsXdgConfigHome) {
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(FilePreferences::defaultFile(), fs::path("/tmp/cfg/tessarine/preferences.json"));
  ::setenv("XDG_CONFIG_HOME", "", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(FilePreferences::defaultFile(), fs::path("/home/player/.config/tessarine/preferences.json"));
}

}  // namespace
}  // namespace tess

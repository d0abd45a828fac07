// The record of filled driver caches: what a start reads to skip the second context, so a damaged or
// unwritable file must only ever cost a refill, never a crash or a wrong "filled".
#include "engine/render/shader_cache_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace nl {
namespace {

// Tests a record of keys kept in a small file, using a real file in a folder of this process's own
// under the system's temporary directory. Note adds a key and Holds looks one up; a second object
// on the same path stands for the next start, so what it holds has to come from the file. SetUp
// leaves the folders unmade, so a test that wants a file, link or obstacle there makes them first.
class ShaderCacheRecords : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nl_cache_record_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        file = (dir / "nightline" / "shader-cache-filled").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(ShaderCacheRecords, AFilledKeyIsHeldByTheNextStartAndOnlyTheNewestAreKept) {
    const ShaderCacheRecord record(file);
    EXPECT_FALSE(record.Holds(1));
    ASSERT_TRUE(record.Note(1));
    EXPECT_TRUE(ShaderCacheRecord(file).Holds(1));
    EXPECT_FALSE(ShaderCacheRecord(file).Holds(2));

    // Together with key 1 this is one more than kKeep, so exactly the oldest has to go.
    for (std::uint64_t k = 100; k < 100 + ShaderCacheRecord::kKeep; ++k) ASSERT_TRUE(record.Note(k));
    EXPECT_FALSE(record.Holds(1)) << "the oldest key gives way";
    EXPECT_TRUE(record.Holds(100));
    EXPECT_TRUE(record.Holds(100 + ShaderCacheRecord::kKeep - 1));
    ASSERT_TRUE(record.Note(100));  // noted again: the newest now, not a second line
    // A full record gives up its oldest key for 7. That is 101, since 100 moved to the end; had it
    // stayed in place, 100 would be lost here.
    ASSERT_TRUE(record.Note(7));
    EXPECT_TRUE(record.Holds(100));
    EXPECT_FALSE(record.Holds(101));
}

TEST_F(ShaderCacheRecords, ADamagedFileHoldsOnlyItsWholeKeysAndIsRewrittenClean) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        std::ofstream out(file, std::ios::binary);
        // A key is sixteen lower-case hex digits on a line. The text with the zero byte needs its
        // length given, or it would end at that byte.
        out << "000000000000002a\n"                               // 42, whole
            << "000000000000002\n"                                // cut short
            << "000000000000002B\n"                               // not how keys are written
            << "zz00000000000063 \n"                              // not hex
            << std::string("\0\xff\n", 3) << "0000000000000063";  // 99, last line without its newline
    }
    const ShaderCacheRecord record(file);
    EXPECT_TRUE(record.Holds(42));
    EXPECT_TRUE(record.Holds(99));
    EXPECT_FALSE(record.Holds(2)) << "a partial key is no key";
    EXPECT_FALSE(record.Holds(43));
    ASSERT_TRUE(record.Note(5));
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Whole keys keep their order, the new one goes last, and 99 gains its missing newline.
    EXPECT_EQ(text, "000000000000002a\n0000000000000063\n0000000000000005\n");

    // Far larger than any record: not ours to read; the next fill replaces it.
    std::ofstream(file, std::ios::trunc) << std::string(100 * 1024, 'a');
    // Sixteen of the file's letters spell this key, so taking keys from its front would show here.
    EXPECT_FALSE(record.Holds(0xaaaaaaaaaaaaaaaaull));
    ASSERT_TRUE(record.Note(6));
    EXPECT_TRUE(record.Holds(6));
}

TEST_F(ShaderCacheRecords, NoPlaceToKeepItMeansNothingIsHeldAndNothingBreaks) {
    std::filesystem::create_directories(dir);
    // A plain file under the folder's name stops the folder being made, even for a user whom
    // permissions would not stop.
    std::ofstream(dir / "nightline") << "a file where the folder should be";
    const ShaderCacheRecord blocked(file);
    EXPECT_FALSE(blocked.Note(1));
    EXPECT_FALSE(blocked.Holds(1));
    const ShaderCacheRecord none("");
    EXPECT_FALSE(none.Note(1));
    EXPECT_FALSE(none.Holds(1));
}

TEST_F(ShaderCacheRecords, ALinkPlantedWhereTheNewRecordIsWrittenIsNeverFollowed) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(file).parent_path());
    const fs::path victim = dir / "victim";
    std::ofstream(victim) << "not the cache's to touch\n";
    const fs::path planted = file + ".new." + std::to_string(getpid());
    fs::create_symlink(victim, planted);
    const ShaderCacheRecord record(file);
    ASSERT_TRUE(record.Note(1));
    EXPECT_TRUE(record.Holds(1));
    std::ifstream in(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "not the cache's to touch\n");
    // symlink_status looks at the link itself; status would follow it to the victim.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(planted))) << "the planted link is left as it was";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path())) {
        (void)entry;
        ++files;
    }
    // The victim lies one folder up, so it is not counted.
    EXPECT_EQ(files, 2) << "the record and the planted link; no temporary file is left behind";
}

}  // namespace
}  // namespace nl

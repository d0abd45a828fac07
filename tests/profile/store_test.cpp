// The profile file: round trips, durability, and files that must be refused without being touched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/log.h"
#include "engine/store/kv_store.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

// Floats are compared by their bits because == calls -0.0f and 0.0f equal and a NaN unequal to
// itself. memcpy is the defined way to look at the bytes of another type.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The reverse of Bits, for values that have no literal, such as a NaN with a chosen payload.
float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// A file that is missing gives an empty string, so a "-wal" file that does not exist can be
// compared like one that does.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller opens it. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs body in a child process; returns its exit status (or 128 + signal).
template <class F>
int InChild(F body) {
    // A failed EXPECT in the child would not reach the parent's test result, so a body tells what
    // went wrong by its return code. An exception that escapes it gives 99.
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
        }
        // _exit skips destructors and exit handlers, so the child does not clean up the temporary
        // folder or flush output buffers it shares with the parent.
        _exit(rc);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by SIGKILL, signal 9, gives 128 + 9 = 137, which no body here returns.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(Store, ValuesSurviveReopeningTheFileBitForBit) {
    test::TempProfile profile;
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 250000};
    const float floats[] = {0.0f,
                            -0.0f,
                            0.97f,
                            -1.5e-7f,
                            FLT_MAX,
                            FLT_MIN / 4 /* denormal */,
                            FromBits(0x00000001u),
                            INFINITY,
                            -INFINITY,
                            FromBits(0x7fc00001u) /* NaN payload */,
                            FromBits(0xffa00000u) /* signalling NaN */};
    // The length 8 is given because a plain literal would end at the zero byte and store "nul".
    // The empty text must come back as a stored value too, and the quotes in the last one must not
    // reach the SQL as syntax.
    const std::string texts[] = {"",
                                 "KM",
                                 "Camouflage",
                                 "中文 速度 ☆",
                                 "emoji 😀",
                                 std::string("nul\0byte", 8),
                                 "'; DROP TABLE kv; --"};
    for (size_t k = 0; k < std::size(ints); ++k) Prefs::SetInt("Int" + std::to_string(k), ints[k]);
    for (size_t k = 0; k < std::size(floats); ++k) Prefs::SetFloat("Float" + std::to_string(k), floats[k]);
    // The keys hold non-ASCII text and both kinds of quote, so keys are put to the same test as
    // values.
    for (size_t k = 0; k < std::size(texts); ++k)
        Prefs::SetString("键" + std::to_string(k) + "\"'", texts[k]);

    profile.Reopen();
    for (size_t k = 0; k < std::size(ints); ++k) EXPECT_EQ(Prefs::GetInt("Int" + std::to_string(k)), ints[k]);
    // Comparing the bits lets the NaN rows pass when they are unchanged and makes -0.0f fail if it
    // comes back as 0.0f.
    for (size_t k = 0; k < std::size(floats); ++k)
        EXPECT_EQ(Bits(Prefs::GetFloat("Float" + std::to_string(k))), Bits(floats[k])) << k;
    for (size_t k = 0; k < std::size(texts); ++k)
        EXPECT_EQ(Prefs::GetString("键" + std::to_string(k) + "\"'"), texts[k]) << k;
}

TEST(Store, AbsentKeysAndKeysOfAnotherKindReadTheAbsentValues) {
    test::TempProfile profile;
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Bits(Prefs::GetFloat("DriveKM")), Bits(0.0f));
    EXPECT_EQ(Prefs::GetString("CurrentCarID"), "");

    // A key holds one value of one kind and reads do not convert: the stored 500 reads as 0.0f and
    // as "", not as 500.0f or "500".
    Prefs::SetInt("Cash", 500);
    EXPECT_EQ(Bits(Prefs::GetFloat("Cash")), Bits(0.0f));
    EXPECT_EQ(Prefs::GetString("Cash"), "");
    Prefs::SetFloat("Cash", 2.5f);  // a later write replaces the kind too
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetFloat("Cash"), 2.5f);

    // A colour or list read from a key of another kind counts as absent, so it must log nothing.
    // The "Corrupt preference file" line is for text that does not decode.
    LogCapture log;
    Prefs::SetInt("010CurrentBodyColor", 7);
    EXPECT_EQ(Prefs::GetColor("010CurrentBodyColor"), Color::Clear());
    EXPECT_TRUE(Prefs::GetStringArray("010CurrentBodyColor").empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST(Store, ReadsWithNoProfileOpenUseAnEmptyMemoryStore) {
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    Prefs::SetInt("Cash", 3);
    EXPECT_EQ(Prefs::GetInt("Cash"), 3);
    EXPECT_EQ(Prefs::Path(), ":memory:");
    // Closing drops the memory store, so the 3 is gone and the next read starts from a new empty
    // one.
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    // The read above opened a memory store again; it is closed so that it does not carry over into
    // the next test.
    Prefs::Close();
}

TEST(Store, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    test::TempProfile profile;
    // An SQLite connection must not be carried across a fork, and the child has to be the only
    // game on the file.
    Prefs::Close();
    int result = InChild([&] {
        Prefs::Open(profile.path());
        Prefs::SetInt("Cash", 1234);
        Prefs::SetFloat("DriveKM", 12.75f);
        // SIGKILL cannot be caught, so no close or destructor runs in the child. Both values must
        // already be in the files when their Set calls return.
        kill(getpid(), SIGKILL);
        return 0;
    });
    // Shows that the child got as far as the kill; an exception on the way would have given 99.
    EXPECT_EQ(result, 128 + SIGKILL);
    Prefs::Open(profile.path());
    EXPECT_EQ(Prefs::GetInt("Cash"), 1234);
    EXPECT_EQ(Prefs::GetFloat("DriveKM"), 12.75f);
}

TEST(Store, AProfileWhoseCreationWasKilledOpensAsANewOne) {
    test::TempProfile profile;
    Prefs::Close();
    const std::string path = profile.dir() + "/new.db";
    // The file may grow to one page: the game dies (SIGXFSZ) writing the second page of the new
    // profile, with its first page and the rollback journal on disk.
    int result = InChild([&] {
        rlimit limit{};
        // The limit holds for each file the process writes. SIGXFSZ keeps its default action here,
        // which ends the process in the middle of the write.
        limit.rlim_cur = limit.rlim_max = 4096;
        setrlimit(RLIMIT_FSIZE, &limit);
        Prefs::Open(path);
        return 0;
    });
    // These two checks make sure the child left the half-made state the test is about. Without the
    // journal on disk, the open below would prove nothing about recovery.
    ASSERT_EQ(result, 128 + SIGXFSZ);
    ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
    Prefs::Open(path);
    // Raw tells an absent key from a stored 0, which GetInt would not.
    EXPECT_FALSE(Prefs::Raw("Cash"));
    Prefs::SetInt("Cash", 5);
    // Closing and opening once more shows that the recovered file is a working profile that keeps
    // its writes, not just one that opens.
    Prefs::Close();
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetInt("Cash"), 5);
}

// Holds the profile open in a child process (as a running game) while check runs.
template <class F>
void WhileAnotherGameHolds(const std::string& path, F check) {
    // The child reports on ready once it holds the profile, then waits on release, so check runs
    // entirely while the profile is held.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t pid = fork();
    if (pid == 0) {
        Prefs::Open(path);
        // Written before the report, so the profile exists and holds 20 by the time check runs,
        // even on a path that was new.
        Prefs::SetInt("Cash", 20);
        char c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(2);
        if (read(release[0], &c, 1) != 1) _exit(3);
        // Reading the value again after check shows that the refused open did not disturb the game
        // that was running. The parent expects exit status 0.
        _exit(Prefs::GetInt("Cash") == 20 ? 0 : 4);
    }
    char c = 0;
    // Blocks until the child has opened the profile and written to it; checking earlier could find
    // it still free.
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    check();
    ASSERT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST(Store, ASecondGameOnTheSameProfileIsRefusedAndTouchesNothing) {
    test::TempProfile profile;
    Prefs::SetInt("Cash", 10);
    // The parent has to let go first, or the child would be the one refused.
    Prefs::Close();
    // An existing profile, and one the first game has only just created.
    for (std::string path : {profile.path(), profile.dir() + "/fresh.db"}) {
        WhileAnotherGameHolds(path, [&] {
            // Taken after the child's write and before the second open, so a difference later can
            // only come from the refused open. The log file is compared too, since recent writes
            // may be there and not yet in the main file.
            std::string db = ReadAll(path), wal = ReadAll(path + "-wal");
            try {
                KvStore::Open(path);
                ADD_FAILURE() << "a second open succeeded";
            } catch (const StoreError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "profile " + path + ": in use by another running game; left untouched");
            }
            EXPECT_EQ(ReadAll(path), db);
            EXPECT_EQ(ReadAll(path + "-wal"), wal);
        });
        // Opening here also shows that the refused attempt left no lock behind. The 20 is the
        // child's value, which replaced the 10 in the existing profile.
        Prefs::Open(path);  // free again once the other game has quit
        EXPECT_EQ(Prefs::GetInt("Cash"), 20);
        Prefs::Close();
    }
}

// Two games started at the same moment, as real processes: both wait at a pipe, open together, report
// whether they got the profile, and keep it until both have tried.
TEST(Store, OfTwoGamesStartedAtTheSameMomentExactlyOneRuns) {
    test::TempProfile profile;
    Prefs::SetInt("Cash", 10);
    Prefs::Close();
    // Who wins depends on timing, so the race is run many times to meet different interleavings.
    for (int round = 0; round < 40; ++round) {
        // Even rounds on the existing profile, odd ones on a path no game has used yet.
        const std::string path =
            round % 2 ? profile.dir() + "/new" + std::to_string(round) + ".db" : profile.path();
        // go starts both children, tried carries their reports back, and release lets them quit.
        int go[2], tried[2], release[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(tried), 0);
        ASSERT_EQ(pipe(release), 0);
        pid_t pids[2];
        for (pid_t& pid : pids) {
            pid = fork();
            if (pid == 0) {
                char c = 0;
                if (read(go[0], &c, 1) != 1) _exit(90);
                // The exit status tells the outcomes apart: 0 got the profile and wrote to it, 1
                // was refused as in use, 2 met another error, 3 could not write, and 90 or 91 mean
                // a pipe failed.
                int rc = 1;
                // Declared outside the try so that the winner keeps the profile open while it
                // waits for release. Closed sooner, it would let the other child open the profile
                // in turn, and both would count as having run.
                std::unique_ptr<KvStore> store;
                try {
                    store = KvStore::Open(path);
                    rc = store->SetInt("Started", round) ? 0 : 3;
                } catch (const StoreError& e) {
                    rc = std::string(e.what()).find("in use by another running game") != std::string::npos
                             ? 1
                             : 2;
                }
                if (write(tried[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(91);
                _exit(rc);
            }
        }
        const char both[2] = {1, 1};
        // One write carries a byte for each child, and each reads just one, so a single call lets
        // both go at nearly the same moment.
        ASSERT_EQ(write(go[1], both, 2), 2);
        char c[2];
        // Both reports must be in before release is written, since the winner gives up the profile
        // when it exits.
        for (int k = 0; k < 2; ++k) ASSERT_EQ(read(tried[0], c, 1), 1);
        ASSERT_EQ(write(release[1], both, 2), 2);
        int ran = 0, refused = 0;
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << "round " << round;
            ran += WEXITSTATUS(status) == 0;
            refused += WEXITSTATUS(status) == 1;
        }
        EXPECT_EQ(ran, 1) << "round " << round << " on " << path;
        EXPECT_EQ(refused, 1) << "round " << round << ": the other is refused as in use";
        // On a new path the loser arrives while the winner is still creating the file; it must not
        // leave it empty.
        EXPECT_GT(std::filesystem::file_size(path), 0u) << "round " << round;
        Prefs::Open(path);
        // The default -1 tells a missing key from round 0, whose stored value is 0.
        EXPECT_EQ(Prefs::GetInt("Started", -1), round);
        // Even rounds use the profile that was given 10 at the start, odd ones a new file without
        // that key.
        EXPECT_EQ(Prefs::GetInt("Cash"), round % 2 ? 0 : 10);
        Prefs::Close();
        for (int fd : {go[0], go[1], tried[0], tried[1], release[0], release[1]}) close(fd);
    }
}

TEST(Store, AProfileThatCannotBeCreatedLeavesNoEmptyFileBehind) {
    test::TempProfile profile;
    const std::string path = profile.dir() + "/full-disk.db";
    // The file can be made, but not one page of it written: a disk that is full.
    const int result = InChild([&] {
        // With the signal ignored, a write past the limit fails with an error instead of ending
        // the process, so the store gets to handle it. 512 bytes is less than one page of 4096.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{512, 512};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            KvStore::Open(path);
        } catch (const StoreError& e) {
            // rfind from position 0 matches only at the start, so this tests a prefix and leaves
            // the reason that follows open. 0 is the expected refusal, 2 another error, and 1
            // below means the open succeeded.
            return std::string(e.what()).rfind("profile " + path + ": cannot be created", 0) == 0 ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(result, 0);
    // An empty file left behind would be found by the next start in place of no profile at all.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Builds a real database through SQLite itself, so that nothing in it comes from KvStore. It is
// closed before the bytes are read, so that they are all in the file.
std::string ForeignSqlite(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadAll(path);
}

TEST(Store, FilesThatAreNotAProfileAreRefusedAndLeftByteIdentical) {
    test::TempProfile profile;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    // The cases run from plain text to a valid database with a kv table. The last one shows that
    // the layout is not enough: the application id must match as well.
    const Case cases[] = {
        {"text file", [](const std::string& p) { WriteAll(p, "Cash=100\n"); }},
        {"binary junk",
         [](const std::string& p) {
             // The literal is split because a hex escape takes every hex digit that follows, and
             // the E of "ELF" is one. The length 8 keeps the two zero bytes, which would otherwise
             // end the string.
             WriteAll(p, std::string("\x7f"
                                     "ELF\0\0\1\2",
                                     8) +
                             std::string(5000, 'x'));
         }},
        {"short file", [](const std::string& p) { WriteAll(p, "SQLite"); }},
        {"other program's database",
         [](const std::string& p) {
             ForeignSqlite(p, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('hi');");
         }},
        {"same layout, other application",
         [](const std::string& p) {
             ForeignSqlite(
                 p, "PRAGMA application_id=7; CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER, value);");
         }},
    };
    Prefs::SetInt("Cash", 1);
    Prefs::Close();
    for (const auto& c : cases) {
        std::string path = profile.dir() + "/" + c.name + ".db";
        c.make(path);
        std::string before = ReadAll(path);
        try {
            KvStore::Open(path);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const StoreError& e) {
            EXPECT_EQ(std::string(e.what()), "profile " + path + ": not a Nightline profile; left untouched")
                << c.name;
        }
        EXPECT_EQ(ReadAll(path), before) << c.name;
        // SQLite can create these files beside a database it opens, so their absence shows that
        // the folder was left alone as well.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
    }
}

// A profile that was cut short or has garbage pages would open as a nearly empty profile and the next
// run would write a new career over it: it is refused, every byte and the folder as they were.
TEST(Store, ADamagedProfileIsRefusedAndLeftByteIdentical) {
    test::TempProfile profile;
    // 46 values of 120 bytes come to 5520, more than one page can hold, so the data spreads over
    // several pages.
    for (int k = 0; k < 46; ++k) Prefs::SetString("Key" + std::to_string(k), std::string(120, 'a' + k % 26));
    Prefs::Close();
    const std::string whole = ReadAll(profile.path());
    const size_t pageSize = 4096;
    // The cuts below rely on this size: 6000 has to fall inside the second page, and taking off
    // 2192 bytes or a whole page has to leave a file that still has its header.
    ASSERT_GE(whole.size(), 3 * pageSize);
    std::string garbagePage = whole;
    // Overwrites the second page only. The header and the file size stay right, so this damage
    // shows up only when the content is checked.
    for (size_t k = pageSize; k < 2 * pageSize; ++k) garbagePage[k] = static_cast<char>(k * 37);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // A cut at a page boundary leaves whole pages, so a size that divides by 4096 proves nothing;
    // the file has to be measured against the size it should have. The prefix "6000 of " stops
    // before that full size, which depends on the layout.
    const Case cases[] = {
        {"cut inside a page", whole.substr(0, 6000), "damaged (cut short: 6000 of "},
        {"cut inside the last page", whole.substr(0, whole.size() - 2192), "damaged (cut short: "},
        {"cut at a page boundary", whole.substr(0, whole.size() - pageSize), "damaged (cut short: "},
        {"only the header", whole.substr(0, 100), "damaged (cut short: 100 of "},
        {"a page of garbage", garbagePage, "damaged (integrity check: "},
    };
    for (const auto& c : cases) {
        std::string path = profile.dir() + "/" + c.name + ".db";
        WriteAll(path, c.bytes);
        try {
            KvStore::Open(path);
            ADD_FAILURE() << c.name << " was opened";
        } catch (const StoreError& e) {
            std::string what = e.what();
            // The start and the end of the message are checked apart because the middle differs
            // from case to case.
            EXPECT_EQ(what.rfind("profile " + path + ": " + c.says, 0), 0u) << what;
            EXPECT_NE(what.find("; left untouched"), std::string::npos) << what;
        }
        EXPECT_EQ(ReadAll(path), c.bytes) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
    }
    // The whole file still opens with every key.
    Prefs::Open(profile.path());
    // The damaged files were copies, so the original must still read in full. Key45 is the last
    // one written: 45 % 26 = 19, the letter t.
    EXPECT_EQ(Prefs::GetString("Key45"), std::string(120, 'a' + 45 % 26));
}

TEST(Store, AFileThatCannotBeOpenedNamesItself) {
    test::TempProfile profile;
    // The first path lies in a folder that does not exist; the second is itself a folder.
    for (std::string path : {profile.dir() + "/missing/folder/profile.db", profile.dir()}) {
        try {
            KvStore::Open(path);
            ADD_FAILURE() << path << " was opened";
        } catch (const StoreError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("profile " + path + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(Prefs::Path(), profile.path());  // a refused open keeps the store that was open
}

TEST(Store, AWriteThatFailsForLackOfSpaceKeepsThePreviousValue) {
    test::TempProfile profile;
    Prefs::Close();
    std::string path = profile.path();
    // A lowered hard limit cannot be raised again without privileges, and the ignored signal would
    // stay ignored, so both are kept to a child process.
    int result = InChild([&] {
        LogCapture log;
        Prefs::Open(path);
        Prefs::SetString("Name", "old");
        signal(SIGXFSZ, SIG_IGN);
        struct stat a {
        }, b{};
        stat(path.c_str(), &a);
        stat((path + "-wal").c_str(), &b);
        rlimit limit{};
        // The larger of the two files cannot grow at all from here on, and the new value of 200000
        // bytes fits in neither.
        limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(std::max(a.st_size, b.st_size));
        setrlimit(RLIMIT_FSIZE, &limit);
        // Written through the store itself because its result is needed: the write must return
        // false, not just be logged.
        if (Prefs::Store().SetText("Name", std::string(200000, 'n'))) return 1;
        if (!log.Contains("profile " + path + ": cannot write \"Name\"")) return 2;
        if (Prefs::GetString("Name") != "old") return 3;
        return 0;
    });
    EXPECT_EQ(result, 0);
    // The child saw the old value after the failure; reading it from a fresh open shows that the
    // files kept it as well.
    Prefs::Open(path);
    EXPECT_EQ(Prefs::GetString("Name"), "old");
}

TEST(Store, AReadOnlyProfileIsReadAndItsWritesAreReported) {
    test::TempProfile profile;
    Prefs::SetInt("Cash", 42);
    Prefs::Close();
    chmod(profile.path().c_str(), 0444);
    // What a player sees with a file they may not write; root may write anything, so as root the
    // check runs in a child that has given up its rights (the folder stays open to it).
    auto check = [&]() -> std::string {
        Prefs::Open(profile.path());
        LogCapture log;
        Prefs::SetInt("Cash", 43);
        if (!log.Contains("cannot write \"Cash\"")) return "the failed write was not reported";
        if (Prefs::GetInt("Cash") != 42) return "the stored value did not stay readable";
        return "";
    };
    if (geteuid() != 0) {
        EXPECT_EQ(check(), "");
        return;
    }
    // The user the child turns into does not own the folder, and SQLite may need to create files
    // next to the profile.
    chmod(profile.dir().c_str(), 0777);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        std::string why = check();
        if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
        _exit(why.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not give up root; 1: see the line above";
}

TEST(Store, TheDefaultProfileLivesInTheUsersDataFolder) {
    test::TempProfile profile;
    // Copies the text, since the pointer from getenv may not survive a later setenv. nullopt keeps
    // an unset variable apart from one set to an empty string.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto xdg = keep("XDG_DATA_HOME"), home = keep("HOME");

    setenv("XDG_DATA_HOME", (profile.dir() + "/data").c_str(), 1);
    EXPECT_EQ(DefaultProfilePath(), profile.dir() + "/data/nightline/profile.db");
    // Nothing in the test makes this folder, so asking for the path must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(profile.dir() + "/data/nightline"));
    // Without XDG_DATA_HOME the path falls back to .local/share under HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", profile.dir().c_str(), 1);
    EXPECT_EQ(DefaultProfilePath(), profile.dir() + "/.local/share/nightline/profile.db");

    // Put back for the tests that follow; a variable that was unset before is unset again, not
    // left empty.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace nl

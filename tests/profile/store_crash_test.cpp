// The profile under a game that is killed at any moment: a child writes as fast as it can (values big
// enough that the log is checkpointed into the file now and then) and reports each write that returned;
// it is killed with SIGKILL at a random moment, and the profile must then open, pass its integrity check
// and hold every reported write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "engine/store/kv_store.h"
#include "profile/prefs.h"
#include "support/temp_profile.h"

namespace nl {
namespace {

constexpr int kKeys = 64;

std::string KeyOf(int64_t n) { return "Key" + std::to_string(n % kKeys); }

// Each write has its own value, sized from a few bytes to 6 KB.
std::string ValueOf(int64_t n) {
    std::string v = std::to_string(n) + ":";
    v.append(static_cast<size_t>((n * 7919) % 6000), static_cast<char>('a' + n % 26));
    return v;
}

// Writes from first on, reporting each number whose write returned on fd; never returns.
[[noreturn]] void WriteUntilKilled(const std::string& path, int64_t first, int fd) {
    try {
        auto store = KvStore::Open(path);
        for (int64_t n = first;; ++n) {
            if (!store->SetText(KeyOf(n), ValueOf(n))) _exit(3);
            if (write(fd, &n, sizeof n) != sizeof n) _exit(4);
        }
    } catch (...) {
        _exit(2);
    }
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesSigkillAtRandomMoments) {
    test::TempProfile profile;
    Prefs::Close();  // the writer is the only game on the file
    const std::string path = profile.path();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 90);

    std::map<std::string, int64_t> expected;  // key -> the number of its last acknowledged write
    int64_t acknowledged = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int64_t first = int64_t{round} * 1000000 + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(path, first, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        // Everything reported before the kill is in the pipe.
        int64_t last = first - 1, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            ASSERT_EQ(n, last + 1);
            expected[KeyOf(n)] = n;
            last = n;
            ++acknowledged;
        }
        close(fds[0]);

        std::unique_ptr<KvStore> store;
        try {
            store = KvStore::Open(path);
        } catch (const StoreError& e) {
            FAIL() << e.what();
        }
        for (auto& [key, number] : expected) {
            auto text = store->GetText(key);
            ASSERT_TRUE(text) << key << " is lost";
            // The write in flight when the kill came may have landed too.
            const int64_t inFlight = last + 1;
            EXPECT_TRUE(*text == ValueOf(number) || (KeyOf(inFlight) == key && *text == ValueOf(inFlight)))
                << key << " holds \"" << text->substr(0, 20) << "...\", not write " << number;
            if (*text == ValueOf(inFlight)) expected[key] = inFlight;
        }
        store.reset();
        ASSERT_EQ(IntegrityCheck(path), "ok");
    }
    EXPECT_GT(acknowledged, 100) << "the writer hardly wrote: the kills tested little";
}

}  // namespace
}  // namespace nl

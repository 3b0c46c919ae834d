// A writer process killed at random moments: every write it saw return is in the
// store afterwards, and no key is half-written.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/store/SqliteStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace pulsereel {
namespace {

constexpr int kKeys = 300;
constexpr int kRounds = 6;

/// Long enough to span several database pages, different for every key.
std::string ValueOf(int key) { return std::string(5000 + key, static_cast<char>('a' + key % 26)) + std::to_string(key); }

/// The child: writes every key (a string, then an int), reporting each returned write.
[[noreturn]] void WriteKeys(const std::filesystem::path& file, int reportFd) {
    try {
        SqliteStore store(file);
        for (int key = 0; key < kKeys; ++key) {
            store.SetString("text" + std::to_string(key), ValueOf(key));
            store.SetInt("number" + std::to_string(key), key * 7);
            if (::write(reportFd, &key, sizeof key) != sizeof key) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(0);
}

TEST(SqliteStore, WritesThatReturnedSurviveAKilledWriterAndNoneIsHalfDone) {
    std::mt19937 random(20261223);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const test::TempDir folder;
        const auto file = folder / SqliteStore::kFileName;
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            WriteKeys(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill after a random number of reported writes plus a random pause, so the
        // kill lands anywhere inside a write.
        const int killAfter = std::uniform_int_distribution<int>(0, kKeys * 3 / 4)(random);
        int reported = -1;
        int key = 0;
        while (reported + 1 < killAfter && ::read(pipeFds[0], &key, sizeof key) == sizeof key) reported = key;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(pipeFds[0], &key, sizeof key) == sizeof key) reported = key;  // reports sent before the kill
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        test::LogCapture log;
        SqliteStore store(file);
        EXPECT_FALSE(log.Contains("moved it to"));
        for (int k = 0; k < kKeys; ++k) {
            const std::string textKey = "text" + std::to_string(k);
            const std::string numberKey = "number" + std::to_string(k);
            if (k <= reported) {
                ASSERT_EQ(store.GetString(textKey), ValueOf(k)) << "returned write lost: " << k;
                ASSERT_EQ(store.GetInt(numberKey), k * 7) << "returned write lost: " << k;
            }
            if (store.HasKey(textKey)) {
                ASSERT_EQ(store.GetString(textKey), ValueOf(k)) << "half-done write: " << k;
            }
            if (store.HasKey(numberKey)) {
                ASSERT_EQ(store.GetInt(numberKey), k * 7) << "half-done write: " << k;
            }
        }
    }
}

}  // namespace
}  // namespace pulsereel

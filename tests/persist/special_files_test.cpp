// SPDX-License-Identifier: GPL-3.0-or-later
// Paths that name no regular file: a FIFO, on which an open for reading waits
// for a writer that never comes, and a device that never ends. Wherever a
// loop path or a file beside it reaches the plug-in, it is refused at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>

#include "persist/loop_loading.h"
#include "persist/marks_file.h"
#include "tests/persist/plug_fixture.h"

namespace zendrik::testing {
namespace {

using namespace std::chrono_literals;

// Runs the action on a thread of its own. One that is still waiting after the
// time limit has a writer opened on the FIFO, which ends its wait, and fails.
::testing::AssertionResult EndsWithoutWaiting(const std::string& fifo, const std::function<void()>& action) {
    std::future<void> done = std::async(std::launch::async, action);
    if (done.wait_for(10s) == std::future_status::ready) return ::testing::AssertionSuccess();
    while (done.wait_for(100ms) != std::future_status::ready) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    return ::testing::AssertionFailure() << "waited on the FIFO " << fifo;
}

class SpecialFiles : public PlugTest {
protected:
    void SetUp() override {
        PlugTest::SetUp();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    std::string fifo = sandbox.File("pipe.wav");
};

TEST_F(SpecialFiles, AChunkNamingOneKeepsThePlayingLoop) {
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        plug->instrument().fixedWaveMode() = false;
        EXPECT_TRUE(EndsWithoutWaiting(fifo, [&] { LoadWave(path); })) << path;
        EXPECT_TRUE(plug->instrument().fixedWaveMode()) << path;
        EXPECT_STREQ(record().wavePath, loop.c_str()) << path;
        EXPECT_EQ(record().waveLength, kLoopFrames) << path;
    }
}

// As a loop dropped on the editor or chosen in the preset browser.
TEST_F(SpecialFiles, ALoopNamingOneCannotBeOpened) {
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        std::snprintf(record().wavePath, sizeof record().wavePath, "%s", path.c_str());
        EXPECT_TRUE(EndsWithoutWaiting(fifo, [&] { LoadLoop(engine(), texts(), LoopMarkers::kFromRecord); })) << path;
        EXPECT_EQ(std::string(record().wavePath), "can't open: " + path);
        EXPECT_EQ(record().waveLength, 320) << path;
    }
}

TEST_F(SpecialFiles, AMarksFileThatIsOneLeavesTheEvenMarkers) {
    const std::string marks = loop + ".zdk";
    ASSERT_EQ(::mkfifo(marks.c_str(), 0600), 0);
    bool fromFile = true;
    EXPECT_TRUE(EndsWithoutWaiting(marks, [&] { fromFile = LoadMarksFile(engine(), texts()); }));
    EXPECT_FALSE(fromFile);
    EXPECT_EQ(texts().marksName, "default");
    EXPECT_EQ(record().markers[1], kLoopFrames / 16);
}

}  // namespace
}  // namespace zendrik::testing

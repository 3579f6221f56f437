// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of a musician's edits through the form, each followed by a
// save and a load into a fresh instance, as a host stores and reopens a
// session: the fresh instance holds the same record and plays the same samples.
#include <algorithm>
#include <random>
#include <sstream>

#include "browser_fixture.h"
#include "tools/hostlib/plugin_host.h"

namespace zendrik::testing {
namespace {

constexpr unsigned kSeeds = 12;
constexpr int kEditsPerSession = 10;
constexpr int kBlock = 256;
constexpr int kRenderFrames = 88200;  // one pass of the pattern: one bar at 120 BPM
constexpr int kPartsRow = 33;
constexpr int kCellWidth = 13;
const Point kGrooveLabel{layout::kGrooves.left + 20, layout::kGrooves.top + 3};
constexpr int kGrooveRow = 9;
constexpr int kPartsButtonY = 5;  // rows of the edit-mode strip and the button strip
constexpr int kMarksButtonY = 4 * 29 + 5;
constexpr int kResetButtonY = 25;
constexpr int kZoomViewY = 100;
constexpr int kSaveMarksX = 140;  // the save-marks button of the Marks face
constexpr int kSaveMarksY = 175;

std::vector<uint8_t> Chunk(Instance& instance) {
    void* data = nullptr;
    vst2::AEffect* effect = instance.effect();
    const auto size = effect->dispatcher(effect, vst2::effGetChunk, 0, 0, &data, 0.0f);
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

void Start(Instance& instance) {
    vst2::AEffect* effect = instance.effect();
    effect->dispatcher(effect, vst2::effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher(effect, vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
}

// Every Voice silent, then four keys held over one pass; left and right, block by block.
std::vector<float> Play(Instance& instance) {
    vst2::AEffect* effect = instance.effect();
    zhost::MidiEventList silence({{0, 0xB0, 123, 0}});
    effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, silence.get(), 0.0f);
    float left[kBlock], right[kBlock];
    float* outputs[] = {left, right};
    std::vector<float> heard;
    for (int frame = 0; frame < kRenderFrames; frame += kBlock) {
        if (frame == kBlock) {
            zhost::MidiEventList keys({{0, 0x90, 36, 100}, {0, 0x90, 38, 100}, {0, 0x90, 41, 90}, {0, 0x90, 47, 127}});
            effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, keys.get(), 0.0f);
        }
        std::fill(std::begin(left), std::end(left), 0.0f);
        std::fill(std::begin(right), std::end(right), 0.0f);
        effect->processReplacing(effect, nullptr, outputs, kBlock);
        heard.insert(heard.end(), std::begin(left), std::end(left));
        heard.insert(heard.end(), std::begin(right), std::end(right));
    }
    return heard;
}

// The first place where the two differ; -1 when they are the same.
template <class T>
long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return 0;
    const auto [at, ignored] = std::mismatch(a.begin(), a.end(), b.begin());
    return at == a.end() ? -1 : at - a.begin();
}

class SavedEditsTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // Shuffle and swing for every beat number that a part count looks for.
        for (int beats = kMinParts; beats <= kMaxParts; ++beats) {
            int8_t offsets[64];
            for (int i = 0; i < 64; ++i) offsets[i] = static_cast<int8_t>(i % 2 == 1 ? 50 + beats : -(i % 3) * 20);
            for (const char* name : {"shuffle", "swing1"}) {
                WriteBytes(presets + "/presetGrooves/" + name + "b" + std::to_string(beats) + ".gro", offsets,
                           sizeof offsets);
            }
        }
        for (const auto& [name, frames] : {std::pair{"long.wav", 30011}, std::pair{"short.wav", 5000}}) {
            loops.push_back(sandbox.File(name));
            WriteLoop(loops.back(), frames);
        }
        // Marks saved beside the long loop for 6 parts: the entries above 6 hold the wave's length.
        int32_t marks[kMarkerCount];
        for (int i = 0; i < kMarkerCount; ++i) marks[i] = i <= 6 ? i * 4001 : 30011;
        WriteBytes(loops[0] + ".zdk", marks, sizeof marks);
        loops.push_back(loop);
        Start(*instance);
    }

    void PressAt(PanelId id, int x, int y, platform::MouseButton button = platform::MouseButton::kLeft) {
        Press({PlaceOf(id).left + x, PlaceOf(id).top + y}, 0, button);
    }
    void MoveTo(PanelId id, int x, int y) {
        form().MouseMove(
            {platform::MouseButton::kLeft, platform::kLeftHeld, PlaceOf(id).left + x, PlaceOf(id).top + y});
    }
    void ReleaseAt(PanelId id, int x, int y, platform::MouseButton button = platform::MouseButton::kLeft) {
        Release({PlaceOf(id).left + x, PlaceOf(id).top + y}, 0, button);
    }

    void ClickAt(PanelId id, int x, int y) {
        PressAt(id, x, y);
        ReleaseAt(id, x, y);
    }

    // One random edit as the musician makes it; returns what it was.
    std::string Edit(std::mt19937& random) {
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::ostringstream what;
        switch (pick(0, 7)) {
            case 0: {  // the part count, from its cell along the row
                const int from = LoadShared(record().partCount);
                const int to = pick(kMinParts, kMaxParts);
                PressAt(PanelId::kControls, (from - 4) * kCellWidth + 6, kPartsRow);
                const int via = pick(kMinParts, kMaxParts);
                MoveTo(PanelId::kControls, (via - 4) * kCellWidth + 6, kPartsRow);
                MoveTo(PanelId::kControls, (to - 4) * kCellWidth + 6, kPartsRow);
                ReleaseAt(PanelId::kControls, (to - 4) * kCellWidth + 6, kPartsRow);
                what << "parts " << from << " -> " << via << " -> " << to;
                break;
            }
            case 1:
            case 2: {  // a marker dragged in the zoom view, in Marks mode
                ClickAt(PanelId::kLeftButtons, 20, kMarksButtonY);
                const int x = pick(201, 669);
                const int to = pick(201, 669);
                const auto button = pick(0, 1) ? platform::MouseButton::kLeft : platform::MouseButton::kRight;
                PressAt(PanelId::kParts, x, kZoomViewY, button);
                MoveTo(PanelId::kParts, (x + to) / 2, kZoomViewY);
                MoveTo(PanelId::kParts, to, kZoomViewY);
                ReleaseAt(PanelId::kParts, to, kZoomViewY, button);
                what << "marker " << x << " -> " << to;
                break;
            }
            case 3: {  // RESET, in Marks mode the markers, in Parts mode the pattern
                const bool marks = pick(0, 2) != 0;
                ClickAt(PanelId::kLeftButtons, 20, marks ? kMarksButtonY : kPartsButtonY);
                ClickAt(PanelId::kDownButtons, 20, kResetButtonY);
                what << (marks ? "RESET marks" : "RESET pattern");
                break;
            }
            case 4: {  // a loop dropped onto the editor
                const std::string& path = loops[pick(0, static_cast<int>(loops.size()) - 1)];
                form().FilesDropped({path});
                what << "drop " << path.substr(path.rfind('/') + 1);
                break;
            }
            case 5: {  // a groove chosen from the label
                const int row = pick(0, 2);
                Press(kGrooveLabel);
                form().MouseMove({platform::MouseButton::kLeft, platform::kLeftHeld, kGrooveLabel.x,
                                  kGrooveLabel.y + row * kGrooveRow});
                Release({kGrooveLabel.x, kGrooveLabel.y + row * kGrooveRow});
                what << "groove " << row;
                break;
            }
            case 6: {  // the markers saved beside the loop, for a later drop at another count
                ClickAt(PanelId::kLeftButtons, 20, kMarksButtonY);
                ClickAt(PanelId::kParts, kSaveMarksX, kSaveMarksY);
                what << "save marks";
                break;
            }
            default: {  // the groove's strength
                const int x = pick(98, 176);
                Press({layout::kGrooves.left + x, layout::kGrooves.top + 3});
                Release({layout::kGrooves.left + x, layout::kGrooves.top + 3});
                what << "strength " << x;
                break;
            }
        }
        return what.str();
    }

    std::vector<std::string> loops;
};

TEST_F(SavedEditsTest, EverySessionReopensWithItsRecordAndItsSound) {
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Reopen();
        Start(*instance);
        std::mt19937 random(seed);
        std::string done = "seed " + std::to_string(seed) + ":";
        for (int edit = 0; edit < kEditsPerSession; ++edit) {
            done += " | " + Edit(random);
            SCOPED_TRACE(done);
            const std::vector<uint8_t> saved = Chunk(*instance);
            Instance fresh;
            Start(fresh);
            vst2::AEffect* effect = fresh.effect();
            ASSERT_EQ(effect->dispatcher(effect, vst2::effSetChunk, 0, static_cast<intptr_t>(saved.size()),
                                         const_cast<uint8_t*>(saved.data()), 0.0f),
                      1);
            ASSERT_EQ(FirstDifference(StoredBytes(Chunk(fresh)), StoredBytes(saved)), -1) << "the record's byte";
            const std::vector<float> heard = Play(*instance);
            ASSERT_TRUE(std::any_of(heard.begin(), heard.end(), [](float v) { return v != 0.0f; }));
            ASSERT_EQ(FirstDifference(Play(fresh), heard), -1) << "the sample";
        }
    }
}

}  // namespace
}  // namespace zendrik::testing

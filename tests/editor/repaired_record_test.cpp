// SPDX-License-Identifier: GPL-3.0-or-later
// A record that loads is one the editor can draw: fields it multiplies to
// place pixels are brought into range where the record is repaired. Under
// UndefinedBehaviorSanitizer a product that overflows fails here.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

#include "parts_fixture.h"

namespace zendrik::testing {
namespace {

using RepairedRecord = PartsViewFixture;

TEST_F(RepairedRecord, FieldsTheEditorMultipliesAreBoundedAndTheWholeFormDraws) {
    struct Case {
        const char* what;
        int32_t attack, release, fade, grooveIndex;
        int32_t attackAfter, releaseAfter, fadeAfter, grooveIndexAfter;
    };
    const Case cases[] = {
        {"largest", INT_MAX, INT_MAX, INT_MAX, INT_MAX, kMaxAttack, kMaxAttack, kMaxFade, -1},
        {"smallest", INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, 0, 0, 0},
        {"a groove index beyond its byte", 40, 40, 40, 0x100 + 3, 40, 40, 40, 3},
        {"in range stays", 0, kMaxAttack, kMaxFade, -1, 0, kMaxAttack, kMaxFade, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = std::make_unique<EffectProgram>();
        std::memcpy(static_cast<void*>(stored.get()), &record(), kRecordSize);
        stored->attack = c.attack;
        stored->release = c.release;
        stored->fade = c.fade;
        stored->grooveIndex = c.grooveIndex;
        ASSERT_EQ(instance.plug().setChunk(stored.get(), kRecordSize, false), 1);
        EXPECT_EQ(record().attack, c.attackAfter);
        EXPECT_EQ(record().release, c.releaseAfter);
        EXPECT_EQ(record().fade, c.fadeAfter);
        EXPECT_EQ(record().grooveIndex, c.grooveIndexAfter);
        Open(kMarksMode);
        form().RepaintAll();
        form().RefreshFromEngine();
    }
}

}  // namespace
}  // namespace zendrik::testing

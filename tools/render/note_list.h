// SPDX-License-Identifier: GPL-3.0-or-later
// The --notes text: comma-separated notes KEY@START:LENGTH[:VELOCITY].
// KEY is a MIDI note number or a note name (C1 = 36, '#' sharp, 'b' flat);
// START and LENGTH are beats at the given tempo, or seconds when they end in 's';
// VELOCITY is 1 to 127, 127 when left out.
#pragma once

#include <string>

#include "tools/render/score.h"

namespace zrender {

// Throws InputError naming the faulty note.
Score ParseNoteList(const std::string& text, double bpm);

}  // namespace zrender

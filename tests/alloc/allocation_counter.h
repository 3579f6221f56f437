// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace alloc_test {
void StartCounting();
long StopCounting();  // allocations since StartCounting
// From now on operator new lets `count` allocations succeed and throws
// std::bad_alloc for the next one, as a system briefly out of memory would.
void FailAllocationAfter(long count);
void StopFailing();
}  // namespace alloc_test

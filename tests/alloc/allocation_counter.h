#pragma once

namespace alloc_test {
void StartCounting();
long StopCounting();  // allocations since StartCounting
}  // namespace alloc_test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/editing_area_contract.h"
#include "tests/support/memory_editing_area.h"

namespace tagwright {

namespace {
// Runs the shared EditingAreaContract typed tests against a MemoryEditingArea, which the fixture
// holds as its area member.
struct MemoryAreaFixture {
    MemoryEditingArea area;
};
} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Memory, EditingAreaContract, MemoryAreaFixture);

} // namespace tagwright

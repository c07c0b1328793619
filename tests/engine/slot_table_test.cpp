/*
 * Checks that a table of pointers gives out handles made of a slot and a generation, and that a
 * handle stops working once its record is removed or the table is cleared. Slots are used again,
 * so the generation is what tells an old handle from a new one.
 */
#include <gtest/gtest.h>

#include "engine/slot_table.h"

namespace farm::test {
namespace {

TEST(SlotTableTest, AFreedSlotTakenAgainRefusesTheOldHandle) {
    SlotTable<int> table;
    int first = 1, second = 2, third = 3;
    const PhysicsHandle a = table.Add(&first);
    const PhysicsHandle b = table.Add(&second);
    EXPECT_EQ(table.Find(a), &first);
    EXPECT_EQ(table.Find(b), &second);

    table.Remove(a);
    EXPECT_EQ(table.Find(a), nullptr);
    const PhysicsHandle c = table.Add(&third);
    EXPECT_EQ(c.slot, a.slot) << "the freed slot is used again";
    EXPECT_NE(c.generation, a.generation);
    EXPECT_EQ(table.Find(a), nullptr) << "the old handle must not reach the new record";
    EXPECT_EQ(table.Find(c), &third);

    // A second removal through the stale handle leaves the slot's new record alone.
    table.Remove(a);
    EXPECT_EQ(table.Find(c), &third);
    EXPECT_EQ(table.Find(b), &second);
}

TEST(SlotTableTest, EmptyForeignAndClearedHandlesReachNothing) {
    SlotTable<int> table;
    int item = 7;
    EXPECT_EQ(table.Find(PhysicsHandle{}), nullptr);
    const PhysicsHandle h = table.Add(&item);
    // One past the only slot in use: the slot number needs a bounds check before it is used as an
    // index.
    EXPECT_EQ(table.Find({h.slot + 1, h.generation}), nullptr) << "a slot never given";
    EXPECT_EQ(table.Find({h.slot, h.generation + 1}), nullptr) << "a generation never given";
    table.Clear();
    EXPECT_EQ(table.Find(h), nullptr);
    const PhysicsHandle again = table.Add(&item);
    EXPECT_EQ(table.Find(again), &item);
    // Clearing must not start both slot and generation over, or `h` would equal the new handle and
    // reach its record.
    EXPECT_NE(again, h);
}

}  // namespace
}  // namespace farm::test

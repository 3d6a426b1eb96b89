#include "core/disk_policy.h"

#include <gtest/gtest.h>

namespace nirb::core {
namespace {

using enum DiskEvent;
using enum DiskAsker;
using enum DiskAction;
using enum DiskAnswer;

TEST(DiskPolicy, DecidesByWhatChangedWhoAsksAndWhetherEditsWouldBeLost) {
    struct Case {
        const char* what;
        DiskSituation situation;
        DiskDecision decision;
    };
    const Case cases[] = {
        {"nothing changed", {Same, Watch, true, true, false}, {Nothing, {}}},
        {"changed, no edits: read again quietly", {Changed, Watch, false, true, false}, {ReloadQuietly, {}}},
        {"changed, edits: ask, keeping them first",
         {Changed, Watch, true, true, false},
         {Ask, {KeepMine, ReadAgain, Merge}}},
        {"changed, edits of a file that cannot be merged",
         {Changed, Watch, true, false, false},
         {Ask, {KeepMine, ReadAgain}}},
        {"changed, edits kept over this change already", {Changed, Watch, true, true, true}, {Nothing, {}}},
        {"deleted: said, the unit stays", {Deleted, Watch, false, true, false}, {Tell, {}}},
        {"deleted, with edits: said all the same", {Deleted, Watch, true, true, false}, {Tell, {}}},
        {"back with the same bytes", {BackSame, Watch, true, true, false}, {Nothing, {}}},
        {"Save over a changed file: ask, writing nothing first",
         {Changed, Save, true, true, false},
         {Ask, {LeaveIt, Replace}}},
        {"Save of a deleted file writes it again", {Deleted, Save, true, true, false}, {Write, {}}},
        {"Save All over a changed unit: merge or leave it",
         {Changed, SaveAll, true, true, false},
         {Ask, {LeaveIt, Merge}}},
        {"Save All over a changed file it cannot merge: refused",
         {Changed, SaveAll, true, false, false},
         {Refuse, {}}},
        {"Save All of a deleted file: refused", {Deleted, SaveAll, true, true, false}, {Refuse, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decideDiskChange(c.situation), c.decision) << describe(decideDiskChange(c.situation));
    }
}

TEST(DiskPolicy, DescribesADecisionForTheLog) {
    EXPECT_EQ(describe({Ask, {KeepMine, ReadAgain, Merge}}), "ask (keep mine, read again, merge)");
    EXPECT_EQ(describe({ReloadQuietly, {}}), "read again quietly");
}

} // namespace
} // namespace nirb::core

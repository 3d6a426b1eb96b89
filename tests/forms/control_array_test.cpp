#include "forms/button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/member_storage.h"
#include "forms/picture_box.h"
#include "forms/text_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using namespace nirb::forms;

namespace {

// Edit boxes in a canvas between two buttons, the way a window holds its rows between other controls.
class ArrayWindow : public Form {
public:
    Button before{*this, nullptr, QStringLiteral("Before")};
    PictureBox canvas{*this, nullptr};
    ControlArray<TextBox> boxes{std::make_unique<TextBox>(*this, &canvas, QStringLiteral("first"))};
    Button after{*this, nullptr, QStringLiteral("After")};

    void fill(int count, const QString& prefix) {
        for (int k = 1; k < count; ++k) {
            TextBox& box = boxes.create();
            box.setText(prefix + QString::number(k));
            box.setTag(QString::number(k) + QLatin1Char(','));
        }
    }
};

TEST(ControlArray, MembersAreMadeLikeTheFirstAndJoinTheTabOrderAtTheEnd) {
    ArrayWindow window;
    window.boxes(0).move(100, 200, 3000, 285);
    window.boxes(0).setVisible(true);
    window.fill(4, QStringLiteral("v"));

    ASSERT_EQ(window.boxes.count(), 4);
    EXPECT_EQ(window.boxes(0).text(), "first");
    for (int k = 1; k < 4; ++k) {
        const TextBox& box = window.boxes(k);
        EXPECT_EQ(box.text(), QStringLiteral("v%1").arg(k));
        EXPECT_EQ(box.tag(), QStringLiteral("%1,").arg(k));
        EXPECT_EQ(box.left(), 100);
        EXPECT_EQ(box.top(), 200);
        EXPECT_EQ(box.width(), 3000);
        EXPECT_FALSE(box.visible()) << "members are made hidden";
        EXPECT_EQ(box.tabIndex(), 2 + k);
    }
    EXPECT_EQ(window.before.tabIndex(), 0);
    EXPECT_EQ(window.boxes(0).tabIndex(), 1);
    EXPECT_EQ(window.after.tabIndex(), 2);
}

TEST(ControlArray, RemovedMembersLeaveTheTabOrderAndNewOnesStartAfresh) {
    ArrayWindow window;
    // Members placed between the others, as rows are, must leave the rest in their order, numbered
    // without gaps.
    window.fill(2000, QStringLiteral("old"));
    for (int k = 0; k < window.boxes.count(); ++k)
        window.boxes(k).setTabIndex(k + 1);
    EXPECT_EQ(window.after.tabIndex(), 2000 + 1);

    for (int round = 0; round < 3; ++round) {
        window.boxes.removeAllButFirst();
        ASSERT_EQ(window.boxes.count(), 1);
        EXPECT_EQ(window.tabOrder().count(), 3);
        EXPECT_EQ(window.before.tabIndex(), 0);
        EXPECT_EQ(window.boxes(0).tabIndex(), 1);
        EXPECT_EQ(window.after.tabIndex(), 2);
        EXPECT_EQ(window.boxes(0).text(), "first") << "member 0 stays as it is";

        window.fill(300, QStringLiteral("new"));
        ASSERT_EQ(window.boxes.count(), 300);
        for (int k = 1; k < 300; ++k) {
            ASSERT_EQ(window.boxes(k).text(), QStringLiteral("new%1").arg(k));
            ASSERT_EQ(window.boxes(k).tabIndex(), 2 + k);
        }
    }
    window.boxes.removeAllButFirst();
    window.boxes.removeAllButFirst(); // nothing left to remove
    EXPECT_EQ(window.tabOrder().count(), 3);
}

TEST(MemberStorage, HandsOutAlignedRoomThatNeverOverlapsAndTakesTheSameBlocksAfterARewind) {
    MemberStorage storage(256);
    struct Piece {
        std::uintptr_t start;
        std::size_t size;
    };
    const auto fill = [&storage] {
        std::vector<Piece> pieces;
        for (int k = 0; k < 500; ++k) {
            const std::size_t size = 24 + std::size_t(k % 7) * 40; // some larger than the first block
            const std::size_t alignment = k % 3 == 0 ? 16 : 8;
            const auto start = reinterpret_cast<std::uintptr_t>(storage.allocate(size, alignment));
            EXPECT_EQ(start % alignment, 0u) << "piece " << k;
            pieces.push_back({start, size});
        }
        return pieces;
    };
    const std::vector<Piece> first = fill();
    std::set<std::pair<std::uintptr_t, std::uintptr_t>> spans;
    for (const Piece& piece : first)
        spans.insert({piece.start, piece.start + piece.size});
    for (auto span = spans.begin(); std::next(span) != spans.end(); ++span)
        ASSERT_LE(span->second, std::next(span)->first) << "two pieces overlap";

    const std::size_t capacity = storage.capacity();
    EXPECT_LT(capacity, 4 * (500 * (24 + 6 * 40))) << "blocks grow by doubling, not one per piece";
    storage.rewind();
    const std::vector<Piece> second = fill();
    EXPECT_EQ(storage.capacity(), capacity) << "the same amount again needs no new block";
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k)
        EXPECT_EQ(second[k].start, first[k].start) << "piece " << k;

    // Fewer pieces keep only the blocks they reach once they are gone.
    storage.rewind();
    storage.allocate(100, 8);
    storage.rewind();
    EXPECT_EQ(storage.capacity(), 256u);
}

TEST(MemberStorage, BlocksStopGrowingAtAMegabyte) {
    MemberStorage storage(4096);
    for (int k = 0; k < 20000; ++k)
        storage.allocate(1000, 8); // 20 MB
    const std::size_t capacity = storage.capacity();
    EXPECT_GE(capacity, 20000u * 1000u);
    // What is left over: the rest of the last block, and less than a piece at the end of each block.
    EXPECT_LE(capacity, 20000u * 1000u + (std::size_t(1) << 20) + 64 * 1000u);
}

} // namespace
